/*
 * Plays sounds and spoken lines by adding float samples of live voices into one mono stream, heard
 * through an SDL device or recorded as 16-bit samples. Until a device is opened or a recording
 * starts, requests to play do nothing and return 0. Files and spoken lines become cached clips on
 * the calling thread, and play adds a voice that holds its clip. The device callback or endOfFrame
 * then pulls samples through mix, which scales each voice by its bus, drops finished voices and
 * limits the sum. The voice list, bus levels and limiter gain are shared with the audio thread, so
 * mixing and voice changes take the mutex.
 */
#include "engine/audio/Audio.hpp"

#include "engine/audio/EspeakVoice.hpp"
#include "engine/core/WorldSettings.hpp"
#include "engine/text/StringTable.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

namespace candy {

namespace {

// Writes the low byte first whatever the host's byte order, as WAV requires: 0x1234 goes out as
// 0x34, 0x12.
void put16(std::ofstream& f, std::uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    f.write(b, 2);
}

void put32(std::ofstream& f, std::uint32_t v) {
    put16(f, static_cast<std::uint16_t>(v & 0xffff));
    put16(f, static_cast<std::uint16_t>(v >> 16));
}

// A 16-bit mono PCM header for `bytes` of samples.
void writeHeader(std::ofstream& f, std::uint32_t bytes) {
    f.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36, plus the samples. The header is always 44 bytes, so
    // finishRecording can write it again over the first one without touching a sample.
    put32(f, 36 + bytes);
    f.write("WAVEfmt ", 8);
    put32(f, 16);
    put16(f, 1); // PCM
    put16(f, 1); // mono
    put32(f, Audio::kRate);
    put32(f, Audio::kRate * 2);
    put16(f, 2);
    put16(f, 16);
    f.write("data", 4);
    put32(f, bytes);
}

void deviceCallback(void* user, Uint8* stream, int bytes) {
    // mix adds to what the buffer holds, so it must start silent. SDL calls this on its own audio
    // thread.
    std::memset(stream, 0, static_cast<size_t>(bytes));
    static_cast<Audio*>(user)->mix(reinterpret_cast<float*>(stream),
                                   static_cast<size_t>(bytes) / sizeof(float));
}

} // namespace

Audio::Audio(World& world) : world_(world) {
    // The language is read from speaking_ when the call runs, not passed in, so speak sets it just
    // before.
    synth_ = [this](const std::string& text, const SpeechVoice& voice, std::vector<float>& out) {
        std::string error;
        const bool spoken = synthesizeWithEspeak(text, voice, speaking_, out, error);
        if (!error.empty()) world_.log().line(error); // also a voice missing, spoken in English
        return spoken;
    };
}

Audio::~Audio() {
    // Closing the device first ends the callbacks, which use this object, before its members go.
    if (device_) {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    finishRecording();
}

void Audio::activate() {
    active_ = true;
    if (WorldSettings* installed = world_.findService<WorldSettings>()) {
        const Settings& s = installed->settings();
        bus_[0] = std::clamp(s.getFloat("audio.music", 1), 0.0f, 1.0f);
        bus_[1] = std::clamp(s.getFloat("audio.sound", 1), 0.0f, 1.0f);
        bus_[2] = std::clamp(s.getFloat("audio.voice", 1), 0.0f, 1.0f);
        clickFile_ = s.getString("audio.clickSound", "");
    }
}

bool Audio::openDevice(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = deviceCallback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // With no format changes allowed, SDL converts for the hardware itself, so the callback can
    // count on mono floats at kRate whatever the device wants.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // A device opens paused, so the bus levels are in place before the first callback.
    activate();
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

bool Audio::record(std::string wavPath) {
    recording_ = true;
    recordPath_ = std::move(wavPath);
    activate();
    // With an empty path no file is made, and endOfFrame collects the samples in recorded_.
    if (recordPath_.empty()) return true;
    file_ = std::make_unique<std::ofstream>(recordPath_, std::ios::binary | std::ios::trunc);
    if (!*file_) {
        world_.log().error("cannot write the sound to " + recordPath_);
        file_.reset();
        return false;
    }
    writeHeader(*file_, 0); // the sizes are filled in when the recording ends
    return true;
}

ClipPtr Audio::clip(const std::string& file) {
    // Returns before touching the cache, so a request made while inactive is not remembered as a
    // failure.
    if (!active_ || file.empty()) return nullptr;
    auto it = clips_.find(file);
    if (it != clips_.end()) return it->second;
    ClipPtr& slot = clips_[file]; // a file that fails stays null and is reported once
    const std::string path = assetRoot_.empty() ? file : assetRoot_ + "/" + file;
    SDL_AudioSpec wavFormat{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &wavFormat, &data, &length)) {
        world_.log().error("sound " + file + ": " + SDL_GetError());
        return nullptr;
    }
    SDL_AudioCVT cvt{};
    const int built =
        SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_F32SYS, 1, kRate);
    auto out = std::make_shared<AudioClip>();
    if (built >= 0) {
        // SDL converts in place and the data may grow on the way, by up to len_mult times, so the
        // buffer is sized for the largest stage.
        std::vector<Uint8> buffer(static_cast<size_t>(length) *
                                  static_cast<size_t>(std::max(1, cvt.len_mult)));
        std::memcpy(buffer.data(), data, length);
        cvt.buf = buffer.data();
        cvt.len = static_cast<int>(length);
        // A built value of 0 means the file already has the wanted format: its bytes are copied as
        // they are, and len_cvt is not used.
        if (built == 0 || SDL_ConvertAudio(&cvt) == 0) {
            const size_t bytes = built == 0 ? length : static_cast<size_t>(cvt.len_cvt);
            out->samples.resize(bytes / sizeof(float));
            std::memcpy(out->samples.data(), buffer.data(), out->samples.size() * sizeof(float));
        }
    }
    SDL_FreeWAV(data);
    if (out->samples.empty()) {
        world_.log().error("sound " + file + ": cannot convert " + SDL_GetError());
        return nullptr;
    }
    slot = out;
    return slot;
}

VoiceId Audio::play(ClipPtr c, AudioBus bus, float volume, bool loop) {
    // 0 stands for no voice. Empty clips are refused here, so mix never indexes into one.
    if (!active_ || !c || c->samples.empty()) return 0;
    std::lock_guard lock(mutex_);
    const VoiceId id = nextId_++;
    voices_.push_back({id, std::move(c), bus, std::clamp(volume, 0.0f, 1.0f), loop});
    return id;
}

VoiceId Audio::play(const std::string& file, AudioBus bus, float volume, bool loop) {
    return active_ ? play(clip(file), bus, volume, loop) : 0;
}

void Audio::playClick() {
    if (active_) play(clickFile_, AudioBus::Sound);
}

void Audio::stop(VoiceId voice) {
    if (!voice) return;
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [&](const Voice& v) { return v.id == voice; });
}

void Audio::setVoice(VoiceId voice, float volume, float rate) {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_)
        if (v.id == voice) {
            // The lowest rate stays above zero, so a voice that does not loop always reaches its
            // end. An id no longer in the list changes nothing.
            v.volume = std::clamp(volume, 0.0f, 1.0f);
            v.rate = std::clamp(rate, 0.25f, 4.0f);
        }
}

bool Audio::playing(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    return voice &&
           std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == voice; });
}

VoiceId Audio::speak(const std::string& text, const SpeechVoice& voice) {
    if (!active_ || text.empty()) return 0;
    // Lines are spoken in the voice of the game's language, chosen at each scene load.
    const StringTable* texts = world_.findService<StringTable>();
    std::string language(texts ? texts->voice() : std::string_view("en"));
    // Pitch and speed are part of the key, so the same words in another voice are synthesized
    // separately.
    auto key = std::make_tuple(language, text, voice.pitch, voice.speed);
    auto it = lines_.find(key);
    if (it == lines_.end()) {
        auto line = std::make_shared<AudioClip>();
        ++syntheses_;
        speaking_ = std::move(language);
        // A failed line is cached as an empty clip: it is not tried again, and play returns 0 for
        // it.
        if (!synth_ || !synth_(text, voice, line->samples)) line->samples.clear();
        it = lines_.emplace(std::move(key), std::move(line)).first;
    }
#ifdef __EMSCRIPTEN__
    // No samples (no espeak-ng in the page): the browser says the line itself.
    if (it->second->samples.empty() && !recording_)
        speakWithBrowser(text, voice, std::get<0>(it->first), busVolume(AudioBus::Voice));
#endif
    return play(it->second, AudioBus::Voice);
}

float Audio::busVolume(AudioBus bus) const {
    std::lock_guard lock(mutex_);
    return bus_[static_cast<int>(bus)];
}

void Audio::setBusVolume(AudioBus bus, float volume) {
    std::lock_guard lock(mutex_);
    bus_[static_cast<int>(bus)] = std::clamp(volume, 0.0f, 1.0f);
}

void Audio::mix(float* out, size_t frames) {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        const auto& s = v.clip->samples;
        const auto length = static_cast<double>(s.size());
        // Reads bus_ directly because the mutex is already held; busVolume would lock it again.
        const float gain = v.volume * bus_[static_cast<int>(v.bus)];
        for (size_t i = 0; i < frames; ++i) {
            if (v.at >= length) {
                if (!v.loop) break;
                // Subtracting the length keeps the fraction, so a loop stays in step: 100.5 in a
                // clip of 100 samples goes on at 0.5.
                v.at -= length;
            }
            // The position is cut to a whole sample without interpolation. From 0 at rate 1.5 the
            // samples read are 0, 1, 3, 4; at 0.5 each is read twice.
            out[i] += s[static_cast<size_t>(v.at)] * gain;
            v.at += v.rate;
        }
    }
    std::erase_if(voices_, [](const Voice& v) {
        return !v.loop && v.at >= static_cast<double>(v.clip->samples.size());
    });
    limit(out, frames);
}

void Audio::limit(float* out, size_t frames) {
    // A peak limiter: the gain drops at once to what keeps the sample at the ceiling and comes
    // back to 1 over about a tenth of a second, so that voices that add up past full scale are
    // turned down for a moment instead of being cut flat (which crackles). Anything quieter than
    // the ceiling passes unchanged.
    const float release = 1.0f - std::exp(-1.0f / (0.1f * static_cast<float>(kRate)));
    for (size_t i = 0; i < frames; ++i) {
        const float level = std::fabs(out[i]);
        const float need = level > kCeiling ? kCeiling / level : 1.0f;
        if (need < limiterGain_)
            limiterGain_ = need;
        else if (limiterGain_ < 1.0f)
            limiterGain_ = limiterGain_ > 0.999f ? 1.0f : limiterGain_ + (1.0f - limiterGain_) * release;
        // While recovering, the gain may rise past what this sample needs, so the smaller one is
        // used. A sample at twice the ceiling needs 0.5 and lands on it.
        out[i] *= std::min(limiterGain_, need);
    }
}

void Audio::endOfFrame() {
    if (!recording_) return;
    // The frame's game time, so the file is the same on every run.
    const auto target = static_cast<size_t>(std::llround(world_.clock().unscaledTime * kRate));
    if (target <= mixed_) return;
    scratch_.assign(target - mixed_, 0.0f);
    mixed_ = target;
    mix(scratch_.data(), scratch_.size());
    for (float f : scratch_) {
        const auto sample = static_cast<std::int16_t>(std::lround(f * 32767.0f));
        if (file_)
            put16(*file_, static_cast<std::uint16_t>(sample));
        else if (recordPath_.empty())
            recorded_.push_back(sample);
    }
}

bool Audio::finishRecording() {
    // Nothing to finish without an open file; the reset below makes a second call, such as the
    // destructor's, harmless.
    if (!file_) return true;
    file_->seekp(0);
    // Two bytes per mono sample, so the data size is twice the count mixed.
    writeHeader(*file_, static_cast<std::uint32_t>(mixed_ * 2));
    file_->close();
    const bool ok = !file_->fail();
    if (!ok) world_.log().error("cannot write the sound to " + recordPath_);
    file_.reset();
    return ok;
}

} // namespace candy
