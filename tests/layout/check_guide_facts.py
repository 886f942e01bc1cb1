#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
# SPDX-License-Identifier: MIT
"""The three texts that teach the game say the same: the player's guide
(docs/playing.md), the manual page's HOW TO PLAY (packaging/escort.6.in) and
the page's "?" panel (src/platform/web/help.html, its English and its
Japanese). Each fact of the table below is written as each text words it, a
regular expression over the text with its markup taken out and its blanks
made single; a fact that a text does not state is None there. The mistakes
that players met are listed too, and no text may say them again.

Prints each fact that a text lacks and each mistake it makes; status 1 then.

usage: check_guide_facts.py SOURCE-DIR
"""
import html
import os
import re
import sys

# How each text states each fact: guide, manual page, page's "?" in English,
# and in Japanese.
FACTS = [
    ("the briefing: Return after the title and one page",
     r"title says PUSH RETURN KEY: press Return\. The first page of the briefing waits for Return too",
     r"The title and the first page of the briefing wait for Return",
     r"The title and the first page of the briefing wait for Return",
     r"タイトルと説明の1画面目でReturnを押すと"),
    ("beginner mode: 2, 5, Y",
     r"Press 2 \(Settings, 条件変更\), then 5 \(Beginner mode, 初心者モード\), then Y and Return",
     r"Turn beginner mode on: 2, 5, Y and Return",
     r"beginner mode on: 2, 5, Y and Return",
     r"初心者モード.{0,20}2、5、Y、Return"),
    ("the plot: north up, 3 m a pixel, 1134 x 900 m of 6.7 x 5.1 km",
     r"north up, at 3 m a pixel: it shows 1,134 × 900 m of a sea of 6\.7 × 5\.1 km",
     r"north up, at 3 m a pixel: it shows 1134 × 900 m of a sea of 6\.7 × 5\.1 km",
     r"north up, at 3 m a pixel: 1,134 × 900 m of a sea of 6\.7 × 5\.1 km",
     r"北が上、1ピクセル3m.{0,10}6\.7 × 5\.1 km.{0,10}1,134 × 900 m"),
    ("the plot does not follow the destroyer",
     r"The plot does not follow you",
     r"does not follow you",
     r"does not follow you",
     r"海図は艦についてきません"),
    ("scrolling by 400 m and 300 m",
     r"move the plot 400 m west, 400 m east, 300 m north and 300 m south",
     r"move it 400 m west, 400 m east, 300 m north and 300 m south",
     r"move the plot 400 m west, 400 m east, 300 m north and 300 m south",
     r"海図を西・東へ400m、北・南へ300m"),
    ("the scope's line points at the U-boat, 6 m a pixel",
     r"a black line runs from the centre toward it, as long as its range \(6 m a pixel\)",
     r"a black line points from the centre toward each U-boat it hears, as long as its range \(6 m a pixel\)",
     r"a black line points from its centre toward each U-boat, as long as its range \(6 m a pixel\)",
     r"中心からUボートの方向へ黒い線.{0,20}1ピクセル6m"),
    ("headings: 0 north, clockwise, -180 to 180",
     r"0 is north, 90 east, -90 west, 180 and -180 south; they run from -180 to 180",
     r"0 north, 90 east, -90 west, 180 and -180 south, from -180 to 180",
     r"0 north, 90 east, -90 west, 180 and -180 south, from -180 to 180",
     r"0が北、90が東、-90が西、180と-180が南.{0,10}-180から180"),
    ("a knot is a metre a turn",
     r"A speed in knots is the metres a ship moves in one turn",
     r"a speed in knots is the metres a ship moves in a turn",
     r"a speed in knots is the metres a ship moves in a turn",
     r"速力のノット数が1ターンに進むメートル数"),
    ("the course: 15 degrees a turn",
     r"Port \(左舵\) turns 15° to port every turn, Mid \(直進\) holds the course, Stbd \(右舵\) turns 15° to starboard every turn",
     r"Port \(左舵\) turns 15° to port every turn, Mid \(直進\) holds the course, Stbd \(右舵\) turns 15° to starboard every turn",
     r"Port turns 15° to port every turn, Mid holds the course, Stbd turns 15° to starboard every turn",
     r"左舵は毎ターン左へ15°"),
    ("the speed: 2 knots a turn, 0 to 21",
     r"Down \(減速\) 2 knots slower every turn, Hold \(維持\) holds the speed, Up \(増速\) 2 knots faster every turn, from 0 to 21 knots",
     r"Down \(減速\) 2 knots slower every turn, Hold \(維持\) holds the speed, Up \(増速\) 2 knots faster every turn, from 0 to 21 knots",
     r"Down 2 knots slower every turn, Hold keeps the speed, Up 2 knots faster every turn \(0 to 21 knots",
     r"0〜21ノット"),
    ("an attack needs 10 knots",
     r"Attacks need 10 knots",
     r"at 10 knots or more",
     r"at 10 knots or more",
     r"10ノット以上"),
    ("the stock: 100 depth charges, 10 hedgehog salvos",
     r"\*\*Depth charges\*\* \(100\).*\*\*The hedgehog\*\* \(10 salvos\)",
     r"100 depth charges, 10 hedgehog salvos",
     r"100 depth charges, 10 hedgehog salvos",
     r"爆雷（100発）とヘッジホッグ（10回）"),
    ("depth charges: 50 m to the sides, 40 m astern",
     r"Port \(左舷\) and Stbd \(右舷\) are thrown 50 m to either side, Aft \(艦尾\) is rolled 40 m astern",
     r"Port \(左舷\) and Stbd \(右舷\) are thrown 50 m to either side, Aft \(艦尾\) is rolled 40 m astern",
     r"Port and Stbd are thrown 50 m to either side, Aft is rolled 40 m astern",
     r"左舷・右舷へ50m投射し、艦尾から40m後方"),
    ("the depth: 0 to 100 m, an empty line 0 m",
     r"0 to 100 m, and press Return\. Type the U-boat's depth from the beginner table\. An empty line gives 0 m, not the 50 m shown",
     r"0 to 100 m \(anything outside is asked again\); an empty line gives 0 m, not the 50 m shown",
     r"0 to 100 m; an empty line gives 0 m, not the 50 m shown",
     r"0〜100m.{0,40}何も入れずにReturn ?を押すと0m"),
    ("the fuse: a turn for every 15 m",
     r"in the next turn when set shallower than 15 m, one turn later for every further 15 m \(the fourth turn at 50 m, the seventh at 100 m\)",
     r"in the next turn when set shallower than 15 m, one turn later for every further 15 m \(the fourth turn at 50 m, the seventh at 100 m\)",
     r"Shallower than 15 m they explode in the next turn, one turn later for every further 15 m \(the fourth turn at 50 m, the seventh at 100 m\)",
     r"50mで4ターン目、100mで7ターン目"),
    ("kill and damage radii, in three dimensions",
     r"within 20 m \(the kill radius\) it sinks it, within 40 m \(the damage radius\) it damages it by 20 %",
     r"within the kill radius \(20 m unless set\) it sinks it, within the damage radius \(40 m\) it damages it by 20 %",
     r"within the kill radius \(20 m\) it sinks, within the damage radius \(40 m\) it takes 20 % damage",
     r"撃沈範囲（20m）以内なら撃沈、有効範囲（40m）以内なら損傷20%"),
    ("drop when 40 to 50 m off the beam or astern",
     r"Drop when the U-boat is 40 to 50 m off the beam or astern",
     r"drop when the U-boat is 40 to 50 m off the beam or astern",
     r"drop when the U-boat is 40 to 50 m off the beam or astern",
     r"Uボートが真横か真後ろ40〜50mに来たときに落とします"),
    ("any depth-charge attack deafens the sonar for 20 turns",
     r"Every depth-charge attack deafens the sonar\*\*, even one fired with nothing marked.*for 20 turns both U-boats read no contact, their marks vanish",
     r"Every depth-charge attack, even one with nothing marked, deafens the sonar when it goes off.*for 20 turns both U-boats read no contact at any range, their red marks vanish",
     r"Every depth-charge attack, even one with nothing marked, deafens the sonar when it goes off.*for 20 turns both U-boats read no contact at any range, their red marks vanish",
     r"印のない爆雷攻撃でも.{0,60}20ターン.{0,40}探知不能.{0,30}赤い印も消え"),
    ("the weapon menu shows the panel from before the move",
     r"The weapon menu shows the panel from before the move\.\*\*.*go 15° off the heading the panel shows",
     r"the panel still shows the heading and the sonar from before it: when turning, the charges and the hedgehog go 15° off the heading shown",
     r"the panel still shows the heading and the sonar from before it: when turning, the charges and the hedgehog go 15° off the heading shown",
     r"移動前の針路.{0,60}15°ずれ"),
    ("hidden rows: Down, Down, Left, Return quits",
     r"With both gone, Down, Down from Course lands on Quit, and Down, Down, Left, Return ends the battle at once",
     r"with both gone, Down, Down from Course lands on Quit, and Down, Down, Left, Return ends the battle at once",
     r"with both gone, Down, Down from Course lands on Quit, and Down, Down, Left, Return ends the battle at once",
     r"両方が消えていると.{0,30}↓↓←Return.{0,20}戦闘が終わ"),
    ("the hedgehog: 200 m at 45 degrees, three turns",
     r"to land 200 m away at 45° to that side of your heading, three turns after firing",
     r"to land 200 m away at 45° to that side of your heading, three turns after firing",
     r"landing 200 m away at 45° to your heading three turns after firing",
     r"針路から45°、200m先へ、3ターン後に着弾"),
    ("the hedgehog hits within 30 m and 10 m of depth, 80 %",
     r"within 30 m of it and within 10 m of its depth is hit: 80 % damage at once to an untouched U-boat, and a damaged one sinks",
     r"within 30 m of it and within 10 m of its depth is hit: 80 % damage at once to an untouched U-boat, and a damaged one sinks",
     r"within 30 m and within 10 m of its depth: 80 % damage to an untouched U-boat, and a damaged one sinks",
     r"30m以内で深さが10m以内のUボートに命中します。無傷のUボートなら損傷80%"),
    ("a hedgehog miss frees the Fire row after 14 turns",
     r"the Fire row comes back 14 turns after firing",
     r"frees the Fire row 14 turns after it was fired",
     r"frees the Fire row 14 turns after firing",
     r"撃ってから ?14ターン後"),
    ("the sonar: 30 to 450 m",
     r"Sub 1 out of range \(探知範囲外\) means 450 m or more; Sub 1 no contact \(探知不能\) means 30 m or less",
     r"At 450 m or more it shows out of range \(探知範囲外\); at 30 m or less no contact \(探知不能\)",
     r"at 450 m or more the U-boat is out of range, at 30 m or less no contact",
     r"450m以上は「探知範囲外」、30m以下は近すぎて「探知不能」"),
    ("torpedoes: 250 to 2200 m, within 30 degrees, one to four, 40 m a turn",
     r"A U-boat 250 to 2,200 m from you that points within 30° of you fires one to four torpedoes \(TORPEDO ATTACK!!!\)\. They run 40 m a turn",
     r"A U-boat 250 to 2200 m from you that points within 30° of you fires one to four torpedoes; they run 40 m a turn",
     r"A U-boat 250 to 2,200 m away that points within 30° of you fires one to four torpedoes; they run 40 m a turn",
     r"250〜2200mにいて、こちらへ30°以内を向いたUボートが1〜4本の魚雷を撃ちます。魚雷は毎ターン40m"),
    ("the decoy: 74 m astern; below 9 knots always, half at 15, never at 21",
     r"towed about 74 m astern.*always below 9 knots, about half the time at 15 knots, never at 21",
     r"towed about 74 m astern.*always below 9 knots, about half the time at 15 knots, never at 21",
     r"towed about 74 m astern.*always below 9 knots, about half the time at 15 knots, never at 21",
     r"約74m後ろ.{0,60}9ノット未満なら必ず、15ノットで半分ほど、21ノットでは向かいません"),
    ("a quit shows no verdict",
     r"The game gives its verdict \(none after a quit with no U-boat sunk\)",
     r"The game gives its verdict \(none after a quit with no U-boat sunk\)",
     r"the game gives its verdict \(none after a quit with no U-boat sunk\)",
     r"評価（Uボートを沈めずに終了したときは出ません）"),
    ("the settings by their English names",
     r"Sub positions \(敵潜の位置表示\).*Kill radius \(爆雷の撃沈範囲\).*Damage radius \(爆雷の有効範囲\).*Pause length \(待機時間係数\).*Beginner mode \(初心者モード\)",
     r"Sub positions \(敵潜の位置表示\).*Kill radius.*Damage radius.*Pause length \(待機時間係数\).*Beginner mode \(初心者モード\)",
     r"Sub positions.*Kill radius.*Damage radius.*Pause length.*Beginner mode",
     r"敵潜の位置表示.*爆雷の撃沈範囲.*爆雷の有効範囲.*待機時間係数.*初心者モード"),
    ("settings hold until the game ends, not stored",
     r"They hold for every battle until the game ends and are not stored",
     r"hold for every battle until the game ends and are not stored",
     r"They hold until the game ends and are not stored",
     r"ゲームを終えるまで有効で、保存はされません"),
    ("results: 19 to a page, oldest first",
     r"19 to a page, oldest first",
     r"19 battles to a page, oldest first",
     r"19 battles to a page, oldest first",
     r"古い順に1画面19戦"),
]

# What the texts said before and a player found untrue, or named otherwise
# than the English screens do.
MISTAKES = [
    r"two pages of briefing",
    r"説明2画面",
    r"50 unless you type another",
    r"\(50 at first\)",
    r"最初は50m",
    r"gives its verdict, stores",
    r"wait factor",
    r"\bstern\b \(",
    r"\(stern\)",
    r"\(left\) and .{0,10}\(right\)",
]

TEXTS = ["docs/playing.md", "packaging/escort.6.in", "help.html (English)",
         "help.html (Japanese)"]


def collapse(text):
    text = text.replace("\u2212", "-").replace("\u00a0", " ")
    return re.sub(r"\s+", " ", text).strip()


def guide_text(source):
    with open(os.path.join(source, "docs/playing.md"), encoding="utf-8") as f:
        text = f.read()
    # Bold stays (a fact may be its heading), the code marks go.
    return collapse(text.replace("`", ""))


def manual_text(source):
    with open(os.path.join(source, "packaging/escort.6.in"), encoding="utf-8") as f:
        page = f.read()
    start = page.index('.SH "HOW TO PLAY"')
    end = page.index(".SH", start + 1)
    words = []
    for line in page[start:end].split("\n")[1:]:
        if line.startswith((".PP", ".TP", ".IP")):
            continue
        macro = re.match(r"\.(B|I|BR|RB|IR|RI|BI|IB)\s+(.*)", line)
        if macro:
            args = re.findall(r'"[^"]*"|\S+', macro.group(2))
            args = [a.strip('"') for a in args]
            # The alternating macros join their words; .B and .I keep blanks.
            line = (" ".join(args) if macro.group(1) in ("B", "I") else "".join(args))
        words.append(line)
    text = " ".join(words)
    for roff, plain in (("\\(mu", "×"), ("\\(de", "°"), ("\\(bu", "•"), ("\\-", "-"),
                        ("\\ ", " "), ("\\(lq", "“"), ("\\(rq", "”"), ("\\|", ""),
                        ("\\fP", ""), ("\\fI", ""), ("\\fB", "")):
        text = text.replace(roff, plain)
    return collapse(text)


def help_texts(source):
    with open(os.path.join(source, "src/platform/web/help.html"), encoding="utf-8") as f:
        page = f.read()
    parts = {}
    for lang in ("en", "ja"):
        match = re.search(r'<div data-help lang="%s"[^>]*>(.*?)</div>' % lang, page, re.S)
        body = match.group(1) if match else ""
        parts[lang] = collapse(html.unescape(re.sub(r"<[^>]+>", "", body)))
    return parts["en"], parts["ja"]


def main(source):
    texts = [guide_text(source), manual_text(source), *help_texts(source)]
    wrong = []
    for fact, *ways in FACTS:
        for name, text, way in zip(TEXTS, texts, ways):
            if way is not None and not re.search(way, text):
                wrong.append("%s does not say %s (/%s/)" % (name, fact, way))
    for name, text in zip(TEXTS, texts):
        for mistake in MISTAKES:
            found = re.search(mistake, text)
            if found:
                wrong.append("%s says \"%s\", which is not so" % (name, found.group(0)))
    for line in wrong:
        print(line)
    print("%d facts in %d texts: %s" % (len(FACTS), len(TEXTS),
                                        "%d missing or wrong" % len(wrong) if wrong else "they agree"))
    return 1 if wrong else 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip().split("\n")[-1])
    sys.exit(main(sys.argv[1]))
