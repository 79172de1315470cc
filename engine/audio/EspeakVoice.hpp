#pragma once
// espeak-ng inside our process: one line at a time into samples at Audio::kRate.

#include "engine/audio/Audio.hpp"

namespace candy {

// False when espeak-ng cannot start (its data missing, say); `error` then says why, once per
// process. Safe to call from several worlds: one line is synthesised at a time.
bool synthesizeWithEspeak(const std::string& text, const SpeechVoice& voice, std::vector<float>& out,
                          std::string& error);

// What is spoken for a bubble's text: line breaks become pauses; the text shown is unchanged.
std::string spokenText(const std::string& text);

} // namespace candy
