/*
 * Turns a line of text into mono float samples with espeak-ng where its header is found at build
 * time; other builds report no speech, and browser builds can hand the line to the page's own
 * voice. The espeak-ng state is global to the process, so synthesizeWithEspeak takes one mutex for
 * the whole call, starts the engine on first use, switches voice when the language changes and
 * gathers the callback's blocks before scaling them. Both routes send the text through spokenText
 * first.
 */
#include "engine/audio/EspeakVoice.hpp"

#if __has_include(<espeak-ng/speak_lib.h>)
#include <espeak-ng/speak_lib.h>
#define CANDY_HAS_ESPEAK 1
#endif

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cstdlib>
#include <mutex>

namespace candy {

#ifdef __EMSCRIPTEN__
[[maybe_unused]] constexpr bool kInBrowser = true;
#else
[[maybe_unused]] constexpr bool kInBrowser = false;
#endif

#ifdef CANDY_HAS_ESPEAK
namespace {

std::mutex espeakMutex;
std::vector<short>* collecting = nullptr; // the line being synthesised, under espeakMutex
int espeakRate = 0;                       // 0 not started, -1 failed
// Kept so that the voice is looked up only when the language changes from one line to the next.
std::string espeakVoice;                  // the voice set last

// Runs inside the synthesis call, once per block of audio, and appends it to the current line. A
// null `wav` marks the end and adds nothing; returning 0 tells espeak-ng to carry on.
int collect(short* wav, int count, espeak_EVENT*) {
    if (wav && collecting) collecting->insert(collecting->end(), wav, wav + count);
    return 0;
}

// Call with espeakMutex held. A failed start is remembered as -1, so later calls return false at
// once and leave `error` untouched.
bool start(std::string& error) {
    if (espeakRate == 0) {
        espeakRate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0);
        if (espeakRate <= 0 || espeak_SetVoiceByName("en") != EE_OK) {
            espeakRate = -1;
            error = "speech is off: espeak-ng could not start (is espeak-ng-data installed?)";
            return false;
        }
        espeakVoice = "en";
        espeak_SetSynthCallback(collect);
        std::atexit([] { espeak_Terminate(); });
    }
    return espeakRate > 0;
}

} // namespace
#endif

#ifdef __EMSCRIPTEN__
void speakWithBrowser(const std::string& text, const SpeechVoice& voice, const std::string& language,
                      float volume) {
    // espeak-ng's pitch runs 0 to 99 around 50 and its speed is words a minute around 175; the
    // browser's pitch runs 0 to 2 and its rate is a factor, both around 1.
    EM_ASM(
        {
            if (!window.speechSynthesis || document.hidden || Module.candyQuiet) return;
            var line = new SpeechSynthesisUtterance(UTF8ToString($0));
            line.lang = UTF8ToString($4);
            line.pitch = Math.max(0, Math.min(2, $1 / 50));
            line.rate = Math.max(0.1, Math.min(10, $2 / 175));
            line.volume = Math.max(0, Math.min(1, $3));
            window.speechSynthesis.speak(line);
        },
        spokenText(text).c_str(), voice.pitch, voice.speed, volume, language.c_str());
}
#endif

std::string spokenText(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (char c : text) {
        if (c == '\n')
            out += ", ";
        else
            out += c;
    }
    return out;
}

bool synthesizeWithEspeak(const std::string& text, const SpeechVoice& voice, const std::string& language,
                          std::vector<float>& out, std::string& error) {
#ifndef CANDY_HAS_ESPEAK
    // A build without espeak-ng gives no samples: in the browser its own voice speaks the lines
    // (speakWithBrowser); elsewhere the game plays without speech.
    (void)text, (void)voice, (void)language, (void)out;
    static bool told = false;
    if (!told)
        error = kInBrowser ? "speech: the browser's own voice speaks the lines"
                           : "speech is off: this build has no espeak-ng";
    told = true;
    return false;
#else
    std::lock_guard lock(espeakMutex);
    if (!start(error)) return false;
    if (language != espeakVoice) {
        if (espeak_SetVoiceByName(language.c_str()) != EE_OK) {
            error = "speech: espeak-ng has no voice \"" + language + "\"; English is spoken";
            espeak_SetVoiceByName("en");
        }
        // The requested name is stored even when English took its place, so further lines in that
        // language neither retry the lookup nor report it again.
        espeakVoice = language;
    }
    espeak_SetParameter(espeakPITCH, static_cast<int>(voice.pitch), 0);
    espeak_SetParameter(espeakRATE, static_cast<int>(voice.speed), 0);
    std::vector<short> raw;
    // collect() writes through this pointer while espeak_Synth runs; it is cleared below because
    // `raw` is local to this call.
    collecting = &raw;
    const std::string spoken = spokenText(text);
    espeak_Synth(spoken.c_str(), spoken.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
    espeak_Synchronize();
    collecting = nullptr;
    // espeak-ng speaks at its own rate (22050 Hz in its releases); resample if it ever differs.
    out.clear();
    if (espeakRate == Audio::kRate) {
        out.reserve(raw.size());
        for (short s : raw)
            out.push_back(static_cast<float>(s) / 32768.0f);
    } else if (!raw.empty()) {
        // Source samples per output sample, with linear interpolation between neighbours. At 44100
        // Hz the step is 2, so five samples (last index 4) are read at 0 and 2. Stopping before
        // the last index keeps raw[i + 1] in range.
        const double step = static_cast<double>(espeakRate) / Audio::kRate;
        for (double p = 0; p < static_cast<double>(raw.size() - 1); p += step) {
            const size_t i = static_cast<size_t>(p);
            const double f = p - static_cast<double>(i);
            out.push_back(static_cast<float>((raw[i] * (1 - f) + raw[i + 1] * f) / 32768.0));
        }
    }
    return true;
#endif
}

} // namespace candy
