#pragma once
// espeak-ng inside our process: one line at a time into samples at Audio::kRate.

#include "engine/audio/Audio.hpp"

namespace candy {

// Speaks in the espeak-ng voice `language` ("de", "pt-br"). False when espeak-ng cannot start
// (its data missing, say); `error` then says why, once per process. A voice espeak-ng does not
// have speaks English, said once in `error`. Safe to call from several worlds: one line is
// synthesised at a time.
bool synthesizeWithEspeak(const std::string& text, const SpeechVoice& voice, const std::string& language,
                          std::vector<float>& out, std::string& error);

#ifdef __EMSCRIPTEN__
// The browser's own speech (its speechSynthesis), for a build without espeak-ng: the line is
// spoken beside the mix rather than in it.
void speakWithBrowser(const std::string& text, const SpeechVoice& voice, const std::string& language,
                      float volume);
#endif

// What is spoken for a bubble's text: line breaks become pauses; the text shown is unchanged.
std::string spokenText(const std::string& text);

} // namespace candy
