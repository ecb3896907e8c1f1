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

std::string gamePage(std::string_view name) {
    if (name == "news")
        return honeyPage("お知らせ",
                         "<section><h2>2026/12/21</h2><p>はちみつの森に冬がやってきました。"
                         "今週のランキングで上位に入ると、コインがもらえます！</p></section>"
                         "<section><h2>2026/12/14</"
                         "h2><p>レアハニーが出やすくなるアイテムを追加しました。</p></section>" +
                             closeButton());
    if (name == "help")
        return honeyPage(
            "ヘルプ",
            "<section><h2>あそびかた</"
            "h2><p>数字のハニーボールをなぞってつなげ、合計をちょうど10にすると消えます。"
            "10より小さいところで指をはなすと、最後のボールにまとまります。</p></section>"
            "<section><h2>ライフ</"
            "h2><p>1回のプレイでライフを1つ使います。ライフは15分ごとに1つ、5つまで回復します。</p>"
            "</section><section><h2>ランキング</h2><p>ランキングは毎週月曜0時頃に更新されます。</"
            "p></section>" +
                closeButton());
    if (name == "campaign")
        return honeyPage("キャンペーン",
                         "<section><h2>ウィンターキャンペーン</"
                         "h2><p>期間中、メールボックスに毎日プレゼントが届きます。"
                         "毎日ログインして受け取ってね！</p></section>" +
                             closeButton());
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
