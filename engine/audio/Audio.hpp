#pragma once
// The game's sound: a small mixer of ours over three buses (music, sounds, voice), clips read
// from WAV files, and lines of speech synthesised in process and cached per line and voice.
//
// Where the mix goes: in a window to the sound device; headless, to a WAV file when recording
// (--audio-out), advanced by each frame's time so that two runs write the same file. With
// neither, the mixer is off: nothing is loaded, synthesised or mixed, and playing does nothing.

#include "engine/core/World.hpp"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

namespace candy {

enum class AudioBus { Music, Sound, Voice };

// Mono samples at Audio::kRate, from -1 to 1.
struct AudioClip {
    std::vector<float> samples;
};
using ClipPtr = std::shared_ptr<const AudioClip>;

// How a character speaks: espeak-ng's pitch (0 to 100) and speed (words a minute).
struct SpeechVoice {
    float pitch = 50;
    float speed = 150;
};

using VoiceId = std::uint32_t; // 0 is no voice

class Audio : public WorldService {
  public:
    static constexpr int kRate = 22050;
    // Writes a line's samples for a voice; false when speech is not available.
    using Synthesizer = std::function<bool(const std::string& text, const SpeechVoice&, std::vector<float>&)>;

    explicit Audio(World& world);
    ~Audio() override;

    // Turns the mixer on for a window's sound device (false with the reason if none opens).
    bool openDevice(std::string& error);
    // Turns the mixer on to record the whole mix: into the WAV file `wavPath` as it is mixed, or
    // with an empty path into memory (recorded()).
    // False (and an error line) when the file cannot be opened for writing.
    bool record(std::string wavPath);
    // Ends the recording into the file, filling in its sizes; false (and an error line) when the
    // file could not be written. Done by the destructor if nobody asks sooner.
    bool finishRecording();
    bool active() const { return active_; }
    void setAssetRoot(std::string root) { assetRoot_ = std::move(root); }

    // A WAV file under the assets folder, read once ("sounds/tap.wav"); null when off or missing
    // (a missing or unreadable file logs one error line).
    ClipPtr clip(const std::string& file);
    VoiceId play(ClipPtr clip, AudioBus bus, float volume = 1, bool loop = false);
    VoiceId play(const std::string& file, AudioBus bus, float volume = 1, bool loop = false);
    // The shared click of every button (the setting audio.clickSound).
    void playClick();
    void stop(VoiceId voice);
    // A playing voice's volume (0 to 1) and speed (1 as recorded; 2 an octave up), for sounds
    // that follow what a machine does.
    void setVoice(VoiceId voice, float volume, float rate);
    bool playing(VoiceId voice) const;

    // Speaks a line on the voice bus, in the voice of the game's language (StringTable). Each line
    // is synthesised once per language and voice; "\n" is a pause.
    VoiceId speak(const std::string& text, const SpeechVoice& voice);
    // Replaces espeak-ng (tests).
    void setSynthesizer(Synthesizer synth) { synth_ = std::move(synth); }
    int synthesisCount() const { return syntheses_; }

    // Bus volumes start from the settings audio.music, audio.sound and audio.voice (0 to 1).
    float busVolume(AudioBus bus) const;
    void setBusVolume(AudioBus bus, float volume);

    // The loudest the mix ever gets: voices that add up past it are turned down for a moment.
    static constexpr float kCeiling = 0.9f;
    // Adds the next `frames` samples of every playing voice to `out`, kept within the ceiling.
    void mix(float* out, size_t frames);
    // Recording into memory: the mix so far.
    const std::vector<std::int16_t>& recorded() const { return recorded_; }

    void endOfFrame() override;

  private:
    struct Voice {
        VoiceId id;
        ClipPtr clip;
        AudioBus bus;
        float volume;
        bool loop;
        double at = 0;
        double rate = 1;
    };
    void activate();
    void limit(float* out, size_t frames);

    World& world_;
    bool active_ = false;
    std::string assetRoot_;
    bool recording_ = false;
    std::string recordPath_;
    std::unique_ptr<std::ofstream> file_;
    size_t mixed_ = 0; // samples recorded so far
    std::vector<std::int16_t> recorded_;
    std::vector<float> scratch_;
    std::uint32_t device_ = 0;
    std::string clickFile_;
    float bus_[3] = {1, 1, 1};
    float limiterGain_ = 1;    // the limiter's gain now, carried from one mix to the next
    mutable std::mutex mutex_; // voices_ and bus_, shared with the device's thread
    std::vector<Voice> voices_;
    VoiceId nextId_ = 1;
    std::map<std::string, ClipPtr> clips_;
    std::map<std::tuple<std::string, std::string, float, float>, ClipPtr> lines_; // by language, text, voice
    std::string speaking_ = "en"; // the espeak-ng voice of the line being synthesised
    Synthesizer synth_;
    int syntheses_ = 0;
};

} // namespace candy
