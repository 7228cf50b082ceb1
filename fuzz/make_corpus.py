#!/usr/bin/env python3
"""Writes the fuzz seed corpus (fuzz/corpus/) and dictionary (fuzz/annotate.dict).

The seeds are tagged texts as a segmenter writes them, in GBK: the example
input, every sentence of tests/data/library_sentences.txt, enumerations of
every item class in both forms, brackets of every kind, CR LF, LF and tabs
between tokens and after them, in a tag, in a word and after blanks, single,
two, three and four blanks, lines joined by one blank, one token among words,
and texts at the 1000-byte limit; besides them, a file saved as UTF-16, UTF-8
with and without its byte order mark, the mark before GBK, texts with no
word/tag token and a file whose zero byte comes before the limit. Run it from
anywhere; it replaces what the two outputs held.
"""
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
CORPUS = os.path.join(HERE, "corpus")


def gbk(text):
    return text.encode("gbk")


def library_sentences():
    with open(os.path.join(ROOT, "tests", "data", "library_sentences.txt"), encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if "|" in line:
                yield line.split("|", 1)[1].strip()


CLASSES = {
    "circled": "①②③④⑤⑥⑦⑧⑨⑩",
    "numdot": "⒈⒉⒊⒋⒌⒍⒎⒏⒐⒑",
    "paren": "⑴⑵⑶⑷⑸⑹⑺⑻⑼⑽",
    "parencn": "㈠㈡㈢㈣㈤㈥㈦㈧㈨㈩",
    "roman": "ⅠⅡⅢⅣⅤⅥⅦⅧⅨⅩⅪⅫ",
    "smallroman": "ⅰⅱⅲⅳⅴⅵⅶⅷⅸⅹ",
    "stem": "甲乙丙丁戊己庚辛壬癸子丑寅卯",
    "lower": "abcdefghij",
    "upper": "ABCDEFGHIJ",
}
ITEM_TAG = {"stem": "r", "lower": "x", "upper": "x"}


def enumeration(name, items, form, count):
    """要求/v ：/wm then `count` items, each followed by a short sentence."""
    tag = ITEM_TAG.get(name, "m")
    gap = " " * 6  # "$3$" once normalised
    parts = ["要求/v ：/wm" + gap]
    for item in items[:count]:
        if form == "direct":
            parts.append(item + "/" + tag + gap + "内容/n 。/wj" + gap)
        else:  # three blanks, the content, then the gap
            parts.append(item + "/" + tag + "   内容/n" + gap + "。/wj" + gap)
    return "".join(parts).rstrip()


def seeds():
    with open(os.path.join(ROOT, "examples", "分词文件d.txt"), "rb") as f:
        yield "example", f.read()
    sentences = list(library_sentences())
    for i, s in enumerate(sentences):
        yield "library_%03d" % i, gbk(s)
    yield "library_all_three_blanks", gbk("   ".join(sentences))[:1000]
    for name, items in CLASSES.items():
        for form in ("direct", "three_space"):
            for count in (1, 3, len(items)):
                yield "items_%s_%s_%d" % (name, form, count), gbk(enumeration(name, items, form, count))
        if name == "stem":
            yield "items_stem_direct_rz", gbk(enumeration(name, items, "direct", 3).replace("/r ", "/rz "))
    # Lists the selection takes: items at line starts (a gap of five blanks,
    # "$2$" once normalised) under a colon tagged wm, several classes in one
    # text, two runs, a colon before each item, a long gap before an item,
    # and lists up to and across the 1000-byte cut.
    gap = " " * 5
    yield "enum_line_starts", gbk("要求/v ：/wm" + gap + "①/m" + gap + "内容/n" + gap + "②/m" + gap + "说明/n")
    yield "enum_three_classes", gbk(
        "要求/v ：/wm" + gap + "①/m" + gap + "内容/n" + gap + "②/m" + gap + "说明/n ：/wm" + gap + "a/x   苹果/n" +
        gap + "b/x   香蕉/n" + gap + "完/v ：/wm" + gap + "⑴/m" + gap + "甲/n" + gap + "⑵/m" + gap + "乙/n 。/wj")
    yield "enum_two_runs", gbk(gap.join(["：/wm", "①/m", "甲/n", "②/m", "乙/n", "③/m", "丙/n", "①/m", "丁/n",
                                         "②/m", "戊/n"]))
    yield "enum_two_colons", gbk(gap.join(["：/wm", "①/m", "甲/n", "：/wm", "②/m", "乙/n"]))
    yield "enum_long_gap", gbk("要求/v ：/wm" + gap + "①/m" + gap + "内容/n" + " " * 10 + "②/m" + gap + "说明/n")
    long_list = gbk("要求/v ：/wm" + gap + (gap.join("%s/m%s内容/n 。/wj" % (c, gap) for c in CLASSES["circled"]) + gap) * 4)
    yield "enum_limit_1000", long_list[:1000]
    yield "enum_limit_1050", long_list[:1050]
    brackets = [
        "他/rr 说/v ：/wm “/wyz 我/rr 去/v 。/wj ”/wyy",
        "（/wkz 我/rr 吃/v 了/ule 。/wj ）/wky 你/rr 去/v ！/wt",
        "[/wkz 书/n ]/wky 【/wkz 书/n ？/ww 】/wky",
        "{/wkz 走/v 。/wj }/wky 《/wkz 汉语/n 语法/n 》/wky 。/wj",
        "（/wkz “/wyz 你/rr 去/v ！/wt ”/wyy ）/wky 。/wj",
        "“/wyz （/wkz 书/n 。/wj ）/wky ”/wyy 。/wj",
        "（/wkz （/wkz 书/n 。/wj",
        "）/wky ”/wyy 书/n 。/wj",
        "（/wkz 我/rr     吃/v      了/ule ）/wky 。/wj",
    ]
    for i, s in enumerate(brackets):
        yield "brackets_%d" % i, gbk(s)
    overview = "我/rr 吃/v 了/ule 一/m 个/q 苹果/n 。/wj"
    yield "crlf_between", gbk(overview.replace(" ", "\r\n"))
    yield "crlf_after", gbk(overview + "\r\n")
    yield "crlf_lines", gbk("\r\n".join(sentences[:6]))
    book = "书/n   。/wj"
    yield "lf_between", gbk(book + "\n" + book)
    yield "tab_between", gbk(book + "\t" + book)
    yield "leading_tab", gbk("\t" + book + "   " + book)
    yield "line_ends_then_blanks", gbk(book + "   " + book + "\r\n \t\n ")
    yield "single_blanks", gbk("书/n 。/wj 书/n 。/wj")
    yield "one_token_among_words", gbk("书/n 。 书")
    yield "two_blanks", gbk("书/n  。/wj  书/n  。/wj")
    yield "three_blanks_once", gbk("书/n 。/wj   书/n 。/wj")
    yield "utf8_lf_single_blanks", "书/n 。/wj\n书/n 。/wj".encode("utf-8")
    yield "lf_after_tag_then_blanks", gbk("书/n\n   。/wj")
    yield "lf_in_tag", gbk("书/\nn   。/wj")
    yield "lf_in_word", gbk("书\n/n   。/wj")
    yield "lf_after_blanks", gbk(book + "   \n" + book)
    yield "lf_between_single_blanks", gbk(book + " \n " + book)
    yield "lines_joined_by_one_blank", gbk(" ".join(sentences[:6]))
    yield "two_blanks_among_three", gbk(book + "  " + book + "   " + book)
    yield "four_blanks", gbk("书/n    。/wj    书/n    。/wj")
    yield "utf8_mark", b"\xef\xbb\xbf" + (book + "   " + book).encode("utf-8")
    yield "utf8_mark_single_blanks_lf", b"\xef\xbb\xbf" + "书/n 。/wj\n书/n".encode("utf-8")
    yield "utf8_mark_before_gbk", b"\xef\xbb\xbf" + gbk(book)
    yield "zero_before_limit", gbk("书/n   ") + b"\0" + b"\xff" * 1092
    yield "gaps", gbk("我/rr  吃/v    了/ule         一/m               个/q 苹果/n 。/wj")
    yield "slashes_dots", gbk("3./m 书/n ///w 。/wj ./ 书/n")
    long_text = gbk("   ".join(sentences * 3))
    yield "limit_1000", long_text[:1000]
    yield "limit_1001", long_text[:1001]
    yield "limit_999", long_text[:999]
    yield "one_letter_tokens", b" ".join([b"a/n"] * 250)[:1000]
    yield "sentences_250", b" ".join([b"a/n .", b"/wj"] * 125)[:1000]
    # A file saved as UTF-16 with its byte order mark, and texts with no
    # word/tag token: untagged, a full-width slash, "_" in place of "/".
    yield "utf16_le", b"\xff\xfe" + overview.encode("utf-16-le")
    yield "utf16_be", b"\xfe\xff" + overview.encode("utf-16-be")
    yield "untagged", gbk("我 吃 了 一 个 苹果 。")
    yield "untagged_lines", gbk("我 吃\n了 苹果")
    yield "utf16_mark_then_tokens", b"\xff\xfea/n b/v\nc/n"
    yield "fullwidth_slash", gbk(overview.replace("/", "／"))
    yield "underscore", gbk(overview.replace("/", "_"))


def dictionary():
    with open(os.path.join(ROOT, "finders", "tokens", "pos_tags.def"), encoding="latin-1") as f:
        tags = sorted(set(re.findall(r'FINDER\(\w+, \w+, -?\d+, "([a-z0-9]+)"\)', f.read())))
    tags += ["w", "wj", "ww", "wt", "wd", "wf", "wm", "wn", "wp", "ws", "wyz", "wyy", "wiy",
             "wkz", "wky", "wiz", "wzy", "wlz", "wly", "wfz", "wfy", "rr", "cc", "uyy", "xx", "mq"]
    entries = ["/" + t for t in dict.fromkeys(tags)]
    entries += ["$", "$$", "$$$", "   ", "    ", "      ", "          ", "\r\n", "//", "./", "~", "^"]
    entries += ["$%d$" % k for k in range(1, 8)]
    entries += ["\xff\xfe", "\xfe\xff", "\xef\xbb\xbf"]  # the UTF-16 and UTF-8 byte order marks
    marks = "。？！，、；：“”（）【】《》…—①⒈⑴㈠Ⅰⅰ甲乙丙丁"
    entries += [gbk(c).decode("latin-1") for c in marks]
    out = []
    for e in entries:
        raw = e.encode("latin-1")
        out.append('"' + "".join(chr(b) if 0x20 <= b < 0x7F and b not in b'"\\' else "\\x%02X" % b
                                 for b in raw) + '"')
    return "\n".join(out) + "\n"


def main():
    os.makedirs(CORPUS, exist_ok=True)
    for old in os.listdir(CORPUS):
        os.remove(os.path.join(CORPUS, old))
    for name, data in seeds():
        with open(os.path.join(CORPUS, name), "wb") as f:
            f.write(data)
    with open(os.path.join(HERE, "annotate.dict"), "w", encoding="ascii") as f:
        f.write("# Tags, separators, gap markers and marks of tagged texts (GBK) and the byte order marks,"
                " for libFuzzer's -dict.\n")
        f.write(dictionary())


main()
