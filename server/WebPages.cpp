#include "server/WebPages.h"

namespace server {
namespace {

// The game's web view hands this scheme's navigations to the game instead of loading them.
constexpr const char* kClose = "quorvelwebevent://close";

std::string closeButton() {
    return std::string("<p class=\"buttons\"><a class=\"button\" href=\"") + kClose +
           "\">閉じる</a></p>";
}

}  // namespace

std::string htmlEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string honeyPage(std::string_view title, std::string_view body) {
    std::string out =
        "<!DOCTYPE html>\n<html lang=\"ja\"><head><meta charset=\"utf-8\">"
        "<meta name=\"viewport\" content=\"width=640\"><title>";
    out += htmlEscape(title);
    out +=
        "</title><style>"
        "body{margin:0;background:#FFF4D6;color:#936B44;font-family:sans-serif;font-size:28px}"
        "h1{margin:0;padding:24px;background:#FFC83D;color:#fff;text-align:center;font-size:36px;"
        "border-bottom:6px solid #F5A623}"
        "section{margin:24px;padding:24px;background:#fff;border:4px solid "
        "#F5A623;border-radius:24px}"
        "h2{color:#F5A623;font-size:30px;margin:0 0 12px}"
        ".buttons{text-align:center;margin:32px 0}"
        ".button{display:inline-block;padding:16px 48px;margin:8px;background:#F5A623;color:#fff;"
        "border:4px solid #936B44;border-radius:40px;text-decoration:none;font-weight:bold}"
        "input{font-size:28px;width:90%;padding:8px;border:3px solid #F5A623;border-radius:12px}"
        ".error{color:#d0455b}"
        "</style></head><body><h1>";
    out += htmlEscape(title);
    out += "</h1>";
    out += body;
    out += "</body></html>\n";
    return out;
}

namespace {

// The game's own pages as the game's web view draws them: it reads inline styles, not style
// sheets, so every block carries its colours.
std::string gameStylePage(std::string_view title, std::string_view body) {
    std::string out =
        "<!DOCTYPE html>\n<html lang=\"ja\"><head><meta charset=\"utf-8\">"
        "<meta name=\"viewport\" content=\"width=640\"><title>";
    out += htmlEscape(title);
    out +=
        "</title></head><body style=\"background-color:#FFF4D6; color:#936B44\">"
        "<h1 style=\"text-align:center; color:#FFFFFF; background-color:#F5A623; "
        "padding:12px\">";
    out += htmlEscape(title);
    out += "</h1>";
    out += body;
    out += "</body></html>\n";
    return out;
}

// One card: a coloured heading over a white block of text (already HTML).
std::string card(std::string_view heading, std::string_view html) {
    std::string out = "<div style=\"background-color:#FFFFFF; padding:12px; margin:12px\">";
    out += "<h3 style=\"color:#F5A623\">";
    out += htmlEscape(heading);
    out += "</h3>";
    out += html;
    out += "</div>";
    return out;
}

std::string closeLink() {
    return std::string(
               "<p style=\"text-align:center\"><a class=\"button\" "
               "style=\"background-color:#F5A623\" href=\"") +
           kClose + "\">閉じる</a></p>";
}

// Room below a full-screen page's last block: the menu's banner strip (100 high) lies over
// the bottom of the screen, and a page cannot scroll its close link out from under it.
std::string bannerRoom() {
    return "<div style=\"height:130px\"></div>";
}

std::string newsPage() {
    return gameStylePage(
        "お知らせ",
        card("2026/12/21 冬のはちみつ祭り",
             "<p>はちみつの森に冬がやってきました！12月28日までの毎週ランキングで上位3人に入ると、"
             "いつもより多くのコインがもらえます。</p>") +
            card("2026/12/14 新しいアイテム",
                 "<p>「4チェイン以上でレアハニー出現」のアイテムを追加しました。"
                 "4つつなげて消すだけで、レアハニーが残ります。</p>") +
            card("2026/12/07 メンテナンスのお知らせ",
                 "<p>12月10日 4:00〜6:00 にサーバーのメンテナンスを行います。"
                 "この間はランキングとメールボックスが使えません。</p>") +
            closeLink() + bannerRoom());
}

std::string helpPage() {
    return gameStylePage(
        "ヘルプ",
        card("あそびかた",
             "<p>数字のハニーをなぞってつなげ、合計をちょうど10にすると消えます。"
             "10をこえるハニーはつなげられません。</p>") +
            card("まとめる",
                 "<p>10より小さいところで指をはなすと、つなげたハニーが最後のハニーにまとまり、"
                 "合計の数字になります。</p>") +
            card("レアハニー",
                 "<p>5個以上つなげて消すと、最後のハニーがレアハニーになります。"
                 "タップすると、ほかのハニーの数字が1〜3下がり、0になったハニーは消えます。</p>") +
            card("穴とシャッフル",
                 "<p>まん中の穴を1秒おしつづけると、ハニーがぜんぶ入れかわります。</p>") +
            card("フィーバーと必殺技",
                 "<p>つづけて消すとフィーバーゲージがたまり、フィーバー中は得点が2倍、"
                 "時間が5秒のびます。消すほど必殺技メーターがたまり、満タンで星のボタンを"
                 "タップすると、たくさんのハニーをまとめて消せます。</p>") +
            card("ライフ",
                 "<p>1回のプレイでライフを1つ使います。ライフは15分ごとに1つ、5つまで回復します。"
                 "ジュエルとの交換や友だちからのプレゼントでもふえます。</p>") +
            card("ランキング",
                 "<p>友だちとのランキングは毎週月曜0時に新しくなり、上位3人にはコインが届きます。</"
                 "p>") +
            closeLink() + bannerRoom());
}

std::string campaignPage() {
    return gameStylePage(
        "ウィンターキャンペーン",
        "<p style=\"text-align:center\"><img src=\"/static/icon.png\" width=\"96\" "
        "height=\"96\"></p>" +
            card("12/21〜12/28 毎日プレゼント",
                 "<p>期間中は毎日、メールボックスにライフが1つ届きます。"
                 "毎日ログインして受け取ってね！</p>") +
            card("ハイスコアでジュエル",
                 "<p>期間中にハイスコアを出すと、ジュエルを5つプレゼント！</p>") +
            closeLink());
}

}  // namespace

std::string gamePage(std::string_view name) {
    if (name == "news") return newsPage();
    if (name == "help") return helpPage();
    if (name == "campaign") return campaignPage();
    if (name == "agreement")
        return honeyPage(
            "利用規約",
            "<section><h2>利用規約</h2><p>このゲームを遊ぶには、Parlo "
            "アカウントとの連携に同意してください。"
            "ランキングやプレゼントのために、Parlo の友だち情報を利用します。</p></section>"
            "<p class=\"buttons\"><a class=\"button\" "
            "href=\"quorvelwebevent://auth\">同意して連携する</a>"
            "<a class=\"button\" href=\"quorvelwebevent://close\">もどる</a></p>");
    if (name == "certification")
        return honeyPage("Parlo 連携",
                         "<section><h2>Parlo と連携しよう</h2><p>Parlo "
                         "と連携すると、友だちとランキングを競ったり、"
                         "ライフを送りあったりできます。</p></section>"
                         "<p class=\"buttons\"><a class=\"button\" "
                         "href=\"quorvelwebevent://guestAuth\">連携する</a>"
                         "<a class=\"button\" href=\"quorvelwebevent://close\">もどる</a></p>");
    if (name == "offerwall")
        return honeyPage(
            "無料でロイヤルをゲット",
            "<section><h2>おすすめ</h2><p>いまはご紹介できる案件がありません。またあとで見てね。</"
            "p></section>" +
                closeButton());
    if (name == "share")
        return honeyPage(
            "Quorvel",
            "<section><h2>はちみつパズル Quorvel</h2><p>ハニーボールをつなげて10をつくろう！"
            "友だちといっしょにランキングを競えます。</p></section>");
    if (name == "store_parlo" || name == "store_line")
        return honeyPage(
            name == "store_parlo" ? "Parlo" : "LINE",
            "<section><h2>アプリのダウンロード</h2><p>このアプリはこの端末にまだ入っていません。"
            "ストアからダウンロードしてください。</p></section>" +
                closeButton());
    if (name == "index")
        return honeyPage(
            "Quorvel",
            "<section><p><a href=\"/news/\">お知らせ</a> ・ <a href=\"/help/\">ヘルプ</a> ・ "
            "<a href=\"/campaign/\">キャンペーン</a></p></section>");
    return {};
}

}  // namespace server
