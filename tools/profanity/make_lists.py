#!/usr/bin/env python3
"""Writes assets/resources/Profanity-Lists.json from the plain word lists in words.json.

Each word becomes one pattern: every letter but the last is a class of the letter and its
look-alikes followed by any run of separator characters, repeatable ("+") or, when marked
optional, allowed to be left out ("*"); the last letter is a bare class. Words are bounded by
white space (or by word boundaries in the exact lists), so the same letters inside a longer word
are not found.

Word syntax in words.json: plain letters; "x?" marks an optional letter; "(kh|5)" offers two
ways of writing one sound; a leading "=" bounds that one entry by word boundaries instead of
white space.
"""
import json
import pathlib
import re

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parents[1]

ARABIC_RANGES = "\u0600-\u06FF\u0750-\u077F\uFB50-\uFC3F\uFE70-\uFEFC"
SEPARATOR = "[^a-zA-Z0-9" + ARABIC_RANGES + "]*"
# Groups do not capture: nothing reads the captures, and a capturing group costs the regex
# engine a saved slot at every repeat of every entry.
SPACE_START, SPACE_END = r"(?<=(^|\s))", r"(?=(?:$|\s))"
WORD_START, WORD_END = r"\b", r"\b"

# Look-alikes for English: letters that are commonly typed as digits or signs.
ENGLISH_LOOKALIKES = {
    "a": "Aa@4", "b": "Bb8", "c": "Cc(", "e": "Ee3", "g": "Gg9", "h": "Hh#", "i": "Ii!1|",
    "l": "Ll1|", "o": "Oo0", "s": "Ss$5", "t": "Tt7+", "z": "Zz2",
}
# In Arabeezy the digits are letters of their own (2 hamza, 3 ain, 5 kha, 6 ta, 7 ha, 8 ghain,
# 9 qaf), so they only stand for themselves; Latin letters keep both cases.
ARABEEZY_LOOKALIKES = {"a": "Aa@", "e": "Ee", "i": "Ii!", "o": "Oo0", "s": "Ss$"}
# Arabic letters that are written in several forms.
ARABIC_FORMS = {
    "ا": "اأإآ", "أ": "اأإآ", "إ": "اأإآ", "ه": "هة", "ة": "هة", "ي": "يى", "ى": "يى",
    "و": "وؤ", "ك": "كک", "ق": "ق",
}


def letter_class(ch, table):
    chars = table.get(ch.lower(), ch.upper() + ch.lower() if ch.isascii() and ch.isalpha() else ch)
    return "[" + re.sub(r"([\\\]\[^\-|(+$])", r"\\\1", chars) + "]"


def tokens(word):
    """Yields (class-or-group, optional) for each sound of the word."""
    i = 0
    while i < len(word):
        if word[i] == "(":
            end = word.index(")", i)
            yield ("alt", word[i + 1:end].split("|")), word[end + 1:end + 2] == "?"
            i = end + 1
        else:
            yield ("ch", word[i]), word[i + 1:i + 2] == "?"
            i += 1
        if i < len(word) and word[i] == "?":
            i += 1


def sound(token, table):
    kind, value = token
    if kind == "ch":
        return letter_class(value, table)
    return "(?:" + "|".join("".join(letter_class(c, table) for c in alt) for alt in value) + ")"


def pattern(word, table, exact):
    if word.startswith("="):
        word, exact = word[1:], True
    parts = list(tokens(word))
    body = "".join("(?:" + sound(t, table) + SEPARATOR + ")" + ("*" if opt else "+")
                   for t, opt in parts[:-1])
    body += sound(parts[-1][0], table)
    return (WORD_START + body + WORD_END) if exact else (SPACE_START + body + SPACE_END)


def main():
    words = json.loads((HERE / "words.json").read_text(encoding="utf-8"))
    tables = {"Ar": ARABIC_FORMS, "Arabeezy": ARABEEZY_LOOKALIKES, "En": ENGLISH_LOOKALIKES}
    out = {}
    for lang in ("Ar", "Arabeezy", "En"):
        out["badWords" + lang] = [pattern(w, tables[lang], False) for w in words[lang]]
        if lang != "En":
            out["badWords" + lang + "Exact"] = [pattern(w, tables[lang], True)
                                                for w in words[lang + "Exact"]]
    out["badWordsOther"] = words["Other"]  # written as patterns already
    order = ["badWordsAr", "badWordsArExact", "badWordsArabeezy", "badWordsArabeezyExact",
             "badWordsEn", "badWordsOther"]
    text = json.dumps({k: out[k] for k in order}, ensure_ascii=False, indent=1) + "\n"
    target = ROOT / "assets/resources/Profanity-Lists.json"
    target.write_text(text, encoding="utf-8")
    print(target.relative_to(ROOT), {k: len(out[k]) for k in order})


if __name__ == "__main__":
    main()
