#!/usr/bin/env python3
"""Writes the tutorial's pictures (assets/tutorial/TutorialParts_*.svg) from the play's own art.

Each page is drawn from the very balls, rare honeys, hole, gauges and item icons of the play and
menu sheets (their SVG sources are nested in the page), so the pictures teach the game exactly as
it looks. Run it again after changing that art: python3 tools/tutorialart/make_pages.py
"""
import pathlib
import re

ROOT = pathlib.Path(__file__).resolve().parents[2]
ART = ROOT / "assets" / "art"
OUT = ROOT / "assets" / "tutorial"
W, H = 520, 440
FONT = "MotoyaLMaru, 'M PLUS Rounded 1c', 'M PLUS 2', sans-serif"
BROWN = "#7A5230"
TEXT = "#936B44"
_count = [0]


def art(sheet, name, x, y, size, opacity=1.0):
    """The SVG source of one sheet picture, nested centred at (x, y), `size` units across."""
    src = (ART / sheet / (name + ".svg")).read_text(encoding="utf-8")
    m = re.search(r"<svg[^>]*viewBox=\"([^\"]+)\"[^>]*>(.*)</svg>", src, re.S)
    box, body = m.group(1), m.group(2)
    _count[0] += 1
    tag = "u%d" % _count[0]
    # Ids are made unique per copy so that nested gradients do not clash.
    for ident in set(re.findall(r'id="([^"]+)"', body)):
        body = body.replace('id="%s"' % ident, 'id="%s_%s"' % (tag, ident))
        body = body.replace("url(#%s)" % ident, "url(#%s_%s)" % (tag, ident))
    bw, bh = [float(v) for v in box.split()[2:4]]
    h = size * bh / bw
    return ('<svg x="%.1f" y="%.1f" width="%.1f" height="%.1f" viewBox="%s" opacity="%.2f">%s</svg>'
            % (x - size / 2, y - h / 2, size, h, box, opacity, body))


def ball(n, x, y, size=86, selected=False, opacity=1.0):
    kind = "selected" if selected else "normal"
    return art("GameMainScene", "GameMainScene_ball%d_%s" % (n, kind), x, y, size, opacity)


def rare(level, x, y, size=96):
    return art("GameMainScene", "GameMainScene_subtractionBall%d_normal" % level, x, y, size)


def text(x, y, s, size=40, fill=TEXT, stroke="#FFFFFF", width=8, anchor="middle"):
    return ('<text x="%d" y="%d" text-anchor="%s" font-family="%s" font-size="%d" font-weight="bold" '
            'fill="%s" stroke="%s" stroke-width="%d" stroke-linejoin="round" paint-order="stroke">%s</text>'
            % (x, y, anchor, FONT, size, fill, stroke, width, s))


def chain(points, width=20):
    d = "M" + " L".join("%d %d" % p for p in points)
    return ('<path d="%s" fill="none" stroke="#FFFFFF" stroke-width="%d" stroke-linecap="round" '
            'stroke-linejoin="round" opacity="0.9"/><path d="%s" fill="none" stroke="#F5A623" '
            'stroke-width="%d" stroke-linecap="round" stroke-linejoin="round"/>'
            % (d, width + 10, d, width))


def finger(x, y, angle=-20, scale=1.0):
    """A pointing finger whose tip touches (x, y)."""
    return ('<g transform="translate(%d %d) rotate(%d) scale(%.2f)">'
            '<circle cx="0" cy="0" r="22" fill="none" stroke="#FFFFFF" stroke-width="5" opacity="0.9"/>'
            '<circle cx="0" cy="0" r="34" fill="none" stroke="#FFFFFF" stroke-width="3" opacity="0.5"/>'
            '<path d="M-11 4 Q-12 -6 0 -6 Q12 -6 11 4 L12 50 Q26 44 34 54 Q44 52 48 62 Q58 62 58 76 '
            'L56 112 Q54 126 40 128 L4 128 Q-10 126 -16 112 L-30 78 Q-34 66 -22 64 L-12 70 Z" '
            'fill="#FFE3C4" stroke="%s" stroke-width="5" stroke-linejoin="round"/>'
            '<path d="M12 52 L12 74 M34 56 L34 76" stroke="%s" stroke-width="3" stroke-linecap="round" opacity="0.5"/>'
            '<path d="M-4 6 Q0 2 4 6" stroke="#FFFFFF" stroke-width="3" fill="none" opacity="0.8"/>'
            '</g>' % (x, y, angle, scale, BROWN, BROWN))


def arrow(x1, y1, x2, y2):
    return ('<path d="M%d %d L%d %d" stroke="%s" stroke-width="14" stroke-linecap="round"/>'
            '<path d="M%d %d L%d %d L%d %d Z" fill="%s" stroke="%s" stroke-width="6" stroke-linejoin="round"/>'
            % (x1, y1, x2 - 14, y2, "#F5A623", x2 - 18, y2 - 22, x2 + 8, y2, x2 - 18, y2 + 22,
               "#F5A623", "#F5A623"))


def burst(x, y, r=44, fill="#FFF6B0"):
    pts = []
    import math
    for i in range(16):
        a = math.pi * 2 * i / 16
        rr = r if i % 2 == 0 else r * 0.5
        pts.append("%.1f,%.1f" % (x + rr * math.cos(a), y + rr * math.sin(a)))
    return ('<polygon points="%s" fill="%s" stroke="#F5A623" stroke-width="4" stroke-linejoin="round"/>'
            % (" ".join(pts), fill))


def page(body, title_comment):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
            '  <!-- %s -->\n'
            '  <rect x="4" y="4" width="%d" height="%d" rx="34" fill="#FFFBEF" stroke="#F5A623" stroke-width="6"/>\n'
            '  <g fill="none" stroke="#FFE9A0" stroke-width="3">%s</g>\n  %s\n</svg>\n'
            % (W, H, W, H, title_comment, W - 8, H - 8, honeycomb(), body))


def honeycomb():
    import math
    cells = []
    for row in range(6):
        for col in range(8):
            cx = 40 + col * 66 + (33 if row % 2 else 0)
            cy = 40 + row * 74
            pts = " ".join("%.1f,%.1f" % (cx + 30 * math.cos(math.pi / 3 * k + math.pi / 6),
                                         cy + 30 * math.sin(math.pi / 3 * k + math.pi / 6))
                           for k in range(6))
            cells.append('<polygon points="%s" opacity="0.6"/>' % pts)
    return "".join(cells)


def page1():
    # Chains to ten: 3 + 5 + 2 traced and vanishing.
    pts = [(110, 170), (230, 120), (350, 180)]
    body = [ball(7, 420, 90, 80, opacity=0.6), ball(4, 90, 300, 80, opacity=0.6),
            ball(8, 70, 70, 80, opacity=0.6), ball(6, 300, 300, 80, opacity=0.6),
            chain(pts)]
    body += [ball(n, x, y, 96, selected=True) for n, (x, y) in zip((3, 5, 2), pts)]
    body += [burst(440, 180, 36), finger(380, 212, -25)]
    body += [text(260, 392, "3 + 5 + 2 = 10", 52)]
    return page("".join(body), "Tutorial page 1: trace numbered honey so that the sum is exactly 10")


def page2():
    # Merging: 2 + 4 released below ten becomes one 6.
    body = [chain([(64, 160), (196, 160)]), ball(2, 64, 160, 96, True), ball(4, 196, 160, 96, True),
            finger(226, 200, -25), arrow(262, 170, 330, 170), ball(6, 420, 170, 120),
            burst(420, 170, 80, "none"), ball(9, 120, 312, 76, opacity=0.55),
            ball(1, 400, 320, 76, opacity=0.55)]
    body += [text(260, 392, "2 + 4 = 6", 52)]
    return page("".join(body), "Tutorial page 2: a chain released below 10 merges into its last ball")


def page3():
    # Rare honey: five 2s leave a rare honey; tapping it lowers every number.
    xs = [52, 124, 196, 268, 340]
    body = [chain([(x, 96) for x in xs], 16)]
    body += [ball(2, x, 96, 70, True) for x in xs]
    body += [arrow(380, 96, 428, 96), rare(1, 476, 96, 80)]
    body += [rare(1, 90, 250, 110), finger(112, 282, -15)]
    body += [ball(5, 250, 230, 76), arrow(292, 230, 342, 230), ball(4, 392, 230, 76),
             ball(1, 250, 322, 76), arrow(292, 322, 342, 322), burst(392, 322, 34)]
    body += [text(470, 246, "−1", 40, "#D94A5E"), text(470, 338, "−1", 40, "#D94A5E")]
    body += [text(200, 172, "2+2+2+2+2 = 10", 38)]
    return page("".join(body), "Tutorial page 3: a long chain leaves a rare honey that lowers every number")


def page4():
    # The hole: hold it one second and the honey is shuffled.
    body = ['<circle cx="260" cy="200" r="104" fill="none" stroke="#FFE08A" stroke-width="16"/>',
            '<path d="M260 96 A104 104 0 1 1 156 200" fill="none" stroke="#F5A623" stroke-width="16" stroke-linecap="round"/>',
            art("GameMainScene", "GameMainScene_dust_selected", 260, 200, 150),
            finger(262, 204, -10)]
    for n, (x, y) in zip((3, 7, 1, 9, 5, 2), ((84, 110), (436, 110), (60, 270), (460, 270), (150, 370), (370, 370))):
        body.append(ball(n, x, y, 72))
    body += ['<path d="M190 66 Q260 40 330 66" fill="none" stroke="%s" stroke-width="6" stroke-linecap="round" stroke-dasharray="2 14"/>' % BROWN,
             '<path d="M330 340 Q260 366 190 340" fill="none" stroke="%s" stroke-width="6" stroke-linecap="round" stroke-dasharray="2 14"/>' % BROWN]
    body += [text(260, 420, "1秒", 40)]
    return page("".join(body), "Tutorial page 4: holding the hole for one second shuffles the honey")


def page5():
    # Fever: quick chains fill the gauge; fever doubles points and adds time.
    body = ['<defs><linearGradient id="gauge" x1="0" x2="1"><stop offset="0" stop-color="#FFC83D"/>'
            '<stop offset="1" stop-color="#FF7A8A"/></linearGradient></defs>'
            '<rect x="110" y="30" width="300" height="34" rx="17" fill="#FFF4D6" stroke="%s" stroke-width="5"/>'
            '<rect x="116" y="36" width="288" height="22" rx="11" fill="url(#gauge)"/>'
            '<path d="M130 40 H360" stroke="#FFFFFF" stroke-width="5" stroke-linecap="round" opacity="0.6"/>' % BROWN,
            art("GameMainScene", "GameMainScene_feverRays", 260, 210, 300, 0.9),
            text(260, 200, "FEVER!", 72, "#FF7A8A", "#FFFFFF", 10),
            text(160, 300, "×2", 64, "#F5A623"),
            art("ModalLayer", "ModalLayer_clock", 330, 282, 64),
            text(400, 304, "+5", 56, "#2E9E72")]
    body += [chain([(110, 380), (180, 380)], 12), chain([(340, 380), (410, 380)], 12)]
    body += [ball(n, x, 380, 64, True) for n, x in ((4, 110), (6, 180))]
    body += [ball(n, x, 380, 64, True) for n, x in ((3, 340), (7, 410))]
    body += [text(260, 394, "コンボ", 30)]
    return page("".join(body), "Tutorial page 5: quick chains fill the fever gauge; fever doubles points and adds time")


def page6():
    # The special weapon: charged by chains, tapped when full, it clears many balls.
    body = [art("GameMainScene", "GameMainScene_specialWeapon_progress", 130, 220, 190),
            art("GameMainScene", "GameMainScene_specialWeaponButton_normal", 130, 220, 170),
            finger(140, 238, -15), arrow(240, 220, 300, 220)]
    for n, (x, y), r in zip((5, 8, 2, 6, 9, 1), ((360, 110), (460, 130), (380, 220), (470, 240), (370, 330), (460, 340)),
                            (44, 40, 46, 40, 44, 40)):
        body += [ball(n, x, y, 70, opacity=0.85), burst(x + 22, y - 18, r * 0.6)]
    body += [text(260, 414, "MAX!", 46, "#D94A5E")]
    return page("".join(body), "Tutorial page 6: the special weapon clears the jar once its ring is full")


def page7():
    # Items: chosen before the play for coins or jewels, each with its price under it, then start.
    body = []
    items = ((5, 100, True, "jewel", "5"), (0, 213, False, "coin", "600"),
             (6, 326, True, "jewel", "10"), (7, 439, False, "jewel", "10"))
    for item, x, checked, currency, price in items:
        body.append(art("GameMenuScene", "GameMenuScene_itemBox", x, 120, 104))
        body.append(art("GameMenuScene", "GameMenuScene_item%d" % item, x, 120, 70))
        if checked:
            body.append(art("GameMenuScene", "GameMenuScene_itemCheck", x, 120, 104))
        body.append(art("GameMenuScene", "GameMenuScene_itemCostsBase", x, 200, 104))
        icon = "GameMenuScene_coinIcon" if currency == "coin" else "GameMenuScene_jewelIcon"
        body.append(art("GameMenuScene", icon, x - 30, 200, 28))
        body.append(text(x + 14, 210, price, 28, TEXT, "#FFFFFF", 6))
    body += [text(100, 262, "+15秒", 30, "#2E9E72"), text(326, 262, "レア", 30, "#F5A623")]
    body += [art("GameMenuScene", "GameMenuScene_button_green", 260, 350, 220),
             text(260, 364, "スタート", 38, "#FFFFFF", "#2E7D4F", 6), finger(352, 368, -55, 0.75)]
    return page("".join(body), "Tutorial page 7: items chosen before a play for coins or jewels add time, score or rare honey")


def header():
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="440" height="96" viewBox="0 0 440 96">\n'
            '  <!-- The tutorial\'s header ribbon; its title is the page\'s own text -->\n'
            '  <path d="M30 20 L0 40 L30 60 L12 80 L80 80 L80 20 Z" fill="#E08A1E" stroke="%s" stroke-width="5" stroke-linejoin="round"/>\n'
            '  <path d="M410 20 L440 40 L410 60 L428 80 L360 80 L360 20 Z" fill="#E08A1E" stroke="%s" stroke-width="5" stroke-linejoin="round"/>\n'
            '  <rect x="44" y="6" width="352" height="78" rx="26" fill="#F5A623" stroke="%s" stroke-width="6"/>\n'
            '  <path d="M70 18 H330 Q344 18 338 28 Q200 34 64 32 Q58 24 70 18 Z" fill="#FFFFFF" opacity="0.5"/>\n'
            '  <g fill="#FFE08A" stroke="%s" stroke-width="3"><circle cx="70" cy="60" r="7"/><circle cx="370" cy="60" r="7"/></g>\n'
            '</svg>\n' % (BROWN, BROWN, BROWN, BROWN))


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    pages = [page1, page2, page3, page4, page5, page6, page7]
    for number, make in enumerate(pages, start=1):
        (OUT / ("TutorialParts_page%d.svg" % number)).write_text(make(), encoding="utf-8")
    (OUT / "TutorialParts_header.svg").write_text(header(), encoding="utf-8")


if __name__ == "__main__":
    main()
