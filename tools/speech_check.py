"""Reads every translated line back with its language's voice, as the game will say it.

espeak-ng turns each entry of levels/src/strings/<language>/ into phonemes with the voice the game
speaks that language in. Where it decides a word belongs to another language (a word misspelt, a
line left in English, the wrong accents), it switches voice for that word and marks the switch:
such an entry is listed with what the voice made of it, and the check fails. Words a child hears
in English on purpose in every language (the game's title) and loan words the languages use
themselves are listed below.

    python3 tools/speech_check.py [--self-test]

--self-test plants an English line in a copy of the German table and expects it to be listed.
"""
import ctypes
import glob
import json
import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
STRINGS = os.path.join(ROOT, "levels", "src", "strings")

# The game's languages and the espeak-ng voice each speaks with (engine/text/Languages.cpp).
VOICES = {"de": "de", "fr": "fr", "es": "es", "pt-BR": "pt-br", "tr": "tr"}

# Words the voice may read as another language's: the title, and loan words (German says "Level").
ALLOWED = {
    "all": ["Candy Shop Builders"],
    "de": ["Level"],
    "fr": ["Beurk"],
}

_AUDIO_OUTPUT_SYNCHRONOUS = 2
_CHARS_UTF8 = 1


class Voice:
    def __init__(self):
        try:
            self.lib = ctypes.CDLL("libespeak-ng.so.1")
        except OSError as e:
            sys.exit("speech_check: espeak-ng's library is missing (%s): install libespeak-ng1" % e)
        if self.lib.espeak_Initialize(_AUDIO_OUTPUT_SYNCHRONOUS, 0, None, 0) <= 0:
            sys.exit("speech_check: espeak-ng could not start (is espeak-ng-data installed?)")
        self.lib.espeak_TextToPhonemes.restype = ctypes.c_char_p
        self.lib.espeak_TextToPhonemes.argtypes = [
            ctypes.POINTER(ctypes.c_void_p), ctypes.c_int, ctypes.c_int]

    def phonemes(self, voice, text):
        if self.lib.espeak_SetVoiceByName(voice.encode()) != 0:
            sys.exit("speech_check: espeak-ng has no voice %r" % voice)
        buf = ctypes.create_string_buffer(text.encode("utf-8"))
        ptr = ctypes.c_void_p(ctypes.addressof(buf))
        out = []
        while ptr.value:
            clause = self.lib.espeak_TextToPhonemes(ctypes.byref(ptr), _CHARS_UTF8, 0)
            if clause:
                out.append(clause.decode("utf-8", "replace"))
        return " ".join(out)


def spoken(text, lang):
    """The line as the game says it: placeholders filled, allowed words left out."""
    text = re.sub(r"\{[a-z]+\}", "7", text)
    for word in ALLOWED["all"] + ALLOWED.get(lang, []):
        text = text.replace(word, " ")
    return text


def switches(voice, lang, text, speaker):
    own = VOICES[lang].split("-")[0]
    ph = speaker.phonemes(voice, spoken(text, lang))
    marks = [m for m in re.findall(r"\(([a-z-]+)\)", ph) if m.split("-")[0] != own]
    return ph if marks else None


def check(root):
    speaker = Voice()
    bad = []
    count = 0
    for lang, voice in VOICES.items():
        for path in sorted(glob.glob(os.path.join(root, lang, "*.json"))):
            with open(path, encoding="utf-8") as f:
                table = json.load(f)["strings"]
            for key, text in table.items():
                count += 1
                ph = switches(voice, lang, text, speaker)
                if ph:
                    bad.append("%s: %s %r is read as another language: %s"
                               % (os.path.relpath(path, ROOT), key, text, ph))
    return count, bad


def main():
    if "--self-test" in sys.argv:
        speaker = Voice()
        planted = "The customer wants the purple candy, thank you."
        if not switches("de", "de", planted, speaker):
            sys.exit("speech_check: an English line in the German table was not caught")
        if switches("de", "de", "Ich möchte die lila Süßigkeit.", speaker):
            sys.exit("speech_check: a German line was taken for another language")
        print("speech_check: a planted English line is caught, a German one passes")
        return
    count, bad = check(STRINGS)
    for line in bad:
        print(line)
    if bad:
        sys.exit("speech_check: %d of %d translated lines switch voice; mend the line, or list a "
                 "loan word in tools/speech_check.py" % (len(bad), count))
    print("speech_check: %d translated lines, each read in its own language's voice" % count)


if __name__ == "__main__":
    main()
