/*
 * Checks the synthesiser by measuring the samples it returns, and the sound book by looking clips
 * up through an AudioSystem. Loudness is read as RMS or peak and pitch as a count of sign changes,
 * so the tests need no stored reference audio. The book tests cover audibility, distinctness,
 * repeatability and how clips are shared between audio systems. The synthesiser tests each fix the
 * recipe fields that would disturb the one being measured.
 */
#include "platform/audio/Synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundBook.h"

using sky::AudioClip;
using sky::SynthRecipe;
using sky::Waveform;

namespace {

// The end is clamped to the vector, so the default range runs to the last sample; an empty or
// reversed range gives 0 instead of dividing by zero. Squares are summed as double to keep
// precision over long clips.
double Rms(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
    to = std::min(to, s.size());
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
}

// Counts sign changes between neighbouring samples, with zero taken as non-negative. A plain wave
// changes sign twice per cycle, so the frequency is about half the count per second.
int ZeroCrossings(const std::vector<float>& s, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to && i < s.size(); ++i) n += (s[i - 1] < 0) != (s[i] < 0);
    return n;
}

// Every sound the game asks for by name.
const char* const kGameSoundNames[] = {
    // interface sounds
    "ButtonClick", "RewardBonus", "OpenPortalRewardBonus",
    // common sounds
    "BonusDestroy", "BotDeath", "BulletHit", "EnterPortal", "GoodHit1", "GoodHit2", "GoodHit3", "GrenadeExplosion",
    "GrenadeThrow", "HeightBonus", "JumpBonus", "OpenPortal", "PlayerDeath", "RebirthBonus", "Victory", "WinBonus",
    "WrongHit",
    // the player, the bots and the music
    "Jump", "Landing", "WinJump", "Footstep1", "Footstep2", "Footstep3", "Footstep4", "BotVoice", "MusicMain",
    "MusicFinale"};

}  // namespace

TEST(SoundBook, EveryNamedSoundHasAnAudibleClip) {
    sky::AudioSystem audio;
    for (const char* name : kGameSoundNames) {
        auto clip = audio.clips().Find(name);
        // A failed lookup has to end the test here, because the lines below dereference the clip.
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->name, name);
        EXPECT_GT(clip->length(), 0.03) << name;
        EXPECT_LT(clip->length(), 10.0) << name;
        EXPECT_GT(clip->Peak(), 0.1f) << name;
        EXPECT_LE(clip->Peak(), 1.0f) << name;
        EXPECT_GT(Rms(clip->samples), 0.02) << name;
        for (float s : clip->samples) ASSERT_TRUE(std::isfinite(s)) << name;
    }
    // Catches a sound added to the book but not to the list above, which the loop alone would not
    // notice.
    EXPECT_EQ(sky::GameSounds().size(), std::size(kGameSoundNames));
}

TEST(SoundBook, NoTwoSoundsAreTheSame) {
    sky::AudioSystem audio;
    std::vector<std::shared_ptr<const AudioClip>> clips;
    for (const char* name : kGameSoundNames) clips.push_back(audio.clips().Find(name));
    for (size_t i = 0; i < clips.size(); ++i)
        for (size_t j = i + 1; j < clips.size(); ++j) {
            // Same length and nearly the same samples would sound alike.
            bool sameLength = clips[i]->samples.size() == clips[j]->samples.size();
            // Becomes the mean absolute difference per sample, so the 0.01 limit means the same
            // for short and long clips. Clips of different length pass without being compared.
            double diff = 0;
            if (sameLength) {
                for (size_t k = 0; k < clips[i]->samples.size(); ++k)
                    diff += std::fabs(clips[i]->samples[k] - clips[j]->samples[k]);
                diff /= double(clips[i]->samples.size());
            }
            EXPECT_TRUE(!sameLength || diff > 0.01) << clips[i]->name << " vs " << clips[j]->name;
        }
}

TEST(SoundBook, ClipsAreTheSameEveryTimeAndMadeOnce) {
    sky::AudioSystem a, b;
    for (const char* name : {"GrenadeExplosion", "Footstep3", "MusicFinale"}) {
        auto first = a.clips().Find(name);
        // Comparing shared pointers tests identity: the second lookup must return the same object,
        // not an equal copy.
        EXPECT_EQ(a.clips().Find(name), first) << "cached";
        EXPECT_EQ(b.clips().Find(name), first) << "one clip per process for every world";
        const auto& book = sky::GameSounds();
        auto def = std::find_if(book.begin(), book.end(), [&](const sky::SoundDefinition& d) { return d.name == name; });
        ASSERT_NE(def, book.end());
        // Exact equality of samples demands that synthesis be deterministic, noise included; a
        // generator seeded from time or shared state would fail here.
        EXPECT_EQ(sky::Synthesize(name, def->layers).samples, first->samples) << name << ": made afresh, the same";
    }
}

TEST(SoundBook, AWorldsOwnRecipeUnderABookNameStaysItsOwn) {
    sky::AudioSystem a, b;
    SynthRecipe beep;
    beep.duration = 0.1f;
    // Registered in one system only, and before its first lookup, so the later lookups in b and c
    // show whether the override leaks into the shared clip.
    a.clips().RegisterRecipe("Footstep1", {beep});
    auto own = a.clips().Find("Footstep1");
    auto book = b.clips().Find("Footstep1");
    EXPECT_NE(own, book);
    // Rounding absorbs the tiny difference between the recipe's 0.1f and the double 0.1.
    EXPECT_EQ(own->samples.size(), static_cast<size_t>(std::llround(0.1 * sky::kSynthSampleRate)));
    EXPECT_NE(own->samples.size(), book->samples.size());
    sky::AudioSystem c;
    EXPECT_EQ(c.clips().Find("Footstep1"), book) << "the shared clip is untouched";
}

TEST(SoundBook, MusicLoopsStartAndEndInSilence) {
    sky::AudioSystem audio;
    for (const char* name : {"MusicMain", "MusicFinale"}) {
        auto clip = audio.clips().Find(name);
        // A repeating clip jumps from its last sample to its first; with both near zero the seam
        // makes no audible click.
        EXPECT_LT(std::fabs(clip->samples.front()), 0.01f) << name;
        EXPECT_LT(std::fabs(clip->samples.back()), 0.01f) << name;
        EXPECT_GE(clip->length(), 4.0) << name;
    }
}

TEST(Synth, DurationAndSampleRateSetTheLength) {
    SynthRecipe r;
    r.duration = 0.5f;
    AudioClip clip = sky::Synthesize("T", r, 8000);
    EXPECT_EQ(clip.sampleRate, 8000);
    EXPECT_EQ(clip.samples.size(), 4000u);
    EXPECT_DOUBLE_EQ(clip.length(), 0.5);
}

TEST(Synth, PitchIsTheWaveFrequency) {
    const Waveform waves[] = {Waveform::Sine, Waveform::Square, Waveform::Saw, Waveform::Triangle};
    for (Waveform w : waves) {
        SynthRecipe r;
        r.waveform = w;
        r.startHz = r.endHz = 441;
        // With no attack, decay or release and full sustain the envelope is flat, so the peak
        // equals the recipe's volume and the sign changes come from the wave alone.
        r.attack = r.decay = r.release = 0;
        r.sustain = 1;
        r.duration = 1;
        AudioClip clip = sky::Synthesize("T", r, 44100);
        // 441 cycles in one second give 2 × 441 = 882 sign changes; the slack of 4 allows for
        // where the wave starts and ends.
        EXPECT_NEAR(ZeroCrossings(clip.samples, 0, clip.samples.size()), 882, 4) << int(w);
        EXPECT_NEAR(clip.Peak(), r.volume, 0.02f) << int(w);
    }
}

TEST(Synth, SweepRisesFromStartToEndPitch) {
    SynthRecipe r;
    r.waveform = Waveform::Sine;
    r.startHz = 200;
    r.endHz = 2000;
    r.duration = 1;
    AudioClip clip = sky::Synthesize("T", r, 22050);
    int early = ZeroCrossings(clip.samples, 0, 2205);
    int late = ZeroCrossings(clip.samples, 19845, 22050);
    // The expected count is 45. A sweep by equal ratios fits, since 200 × 10^0.05 is about 224 Hz
    // midway through this tenth; a straight-line sweep would average 290 Hz and give 58, outside
    // the tolerance.
    EXPECT_NEAR(early, 2 * 0.1 * 225, 12);  // about 225 Hz on average over the first tenth
    EXPECT_GT(late, 5 * early);
}

TEST(Synth, EnvelopeRisesHoldsAndFadesToSilence) {
    SynthRecipe r;
    r.waveform = Waveform::Square;
    r.attack = 0.1f;
    r.decay = 0.1f;
    r.sustain = 0.5f;
    r.release = 0.2f;
    r.duration = 1;
    r.volume = 0.8f;
    AudioClip clip = sky::Synthesize("T", r, 10000);
    // A square wave has no quiet start of its own, so a first sample near zero must come from the
    // envelope.
    EXPECT_LT(std::fabs(clip.samples[0]), 0.01f);
    // At 10000 Hz the attack ends at sample 1000, the decay at 2000, and the release starts at
    // 8000, so this window lies wholly in the hold. The RMS of a square wave is its level: 0.5 ×
    // 0.8 = 0.4.
    EXPECT_NEAR(Rms(clip.samples, 3000, 7000), 0.4, 0.01);        // sustain × volume
    EXPECT_GT(Rms(clip.samples, 900, 1100), Rms(clip.samples, 3000, 7000));  // the peak of the attack
    EXPECT_LT(std::fabs(clip.samples.back()), 0.01f);
}

TEST(Synth, ArpeggioStepsThroughItsNotes) {
    SynthRecipe r;
    r.waveform = Waveform::Sine;
    r.startHz = r.endHz = 400;
    r.attack = r.decay = r.release = 0;
    r.sustain = 1;
    // Steps are semitones above the start pitch: 12 doubles 400 Hz to 800 Hz. Each note lasts 0.5
    // s, or 10000 samples, giving about 400 and then 800 sign changes.
    r.arpeggio = {0, 12};
    r.noteSeconds = 0.5f;
    r.duration = 1;
    AudioClip clip = sky::Synthesize("T", r, 20000);
    EXPECT_NEAR(ZeroCrossings(clip.samples, 0, 10000), 400, 4);
    EXPECT_NEAR(ZeroCrossings(clip.samples, 10000, 20000), 800, 4);
}

TEST(Synth, NoiseDependsOnTheSeedOnly) {
    SynthRecipe r;
    r.waveform = Waveform::Noise;
    r.startHz = r.endHz = 8000;
    auto a = sky::Synthesize("A", r).samples;
    // The clip names differ on purpose: equal samples show that the name does not feed the noise.
    EXPECT_EQ(a, sky::Synthesize("B", r).samples);
    r.seed = 2;
    EXPECT_NE(a, sky::Synthesize("C", r).samples);
    EXPECT_GT(Rms(a), 0.05);
}

TEST(Synth, LayersMixAndClip) {
    SynthRecipe loud;
    loud.waveform = Waveform::Square;
    loud.attack = loud.decay = loud.release = 0;
    loud.sustain = 1;
    loud.volume = 0.8f;
    const SynthRecipe layers[] = {loud, loud};
    AudioClip clip = sky::Synthesize("T", layers);
    // Two identical layers add up to 1.6, which must be limited to exactly 1.0.
    EXPECT_EQ(clip.Peak(), 1.0f);
}
