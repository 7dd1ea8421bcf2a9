/*
 * The sounds are written as data: each is a name with one or more synth recipes that are mixed as
 * layers. The table is built on the first request and then shared unchanged, and no samples are
 * made here. Timing is spread over several fields that have to agree: in a retriggered sound the
 * number of arpeggio steps times the step length should match the duration, or the sequence is cut
 * short or starts over. Fields left out of a recipe take the defaults of SynthRecipe.
 */
#include "platform/audio/SoundBook.h"

namespace sky {
namespace {

using W = Waveform;

// A chord progression as a retriggered arpeggio: each chord's notes, repeated.
std::vector<int> Progression(const std::vector<std::vector<int>>& chords, int repeats) {
    // The repeats stay inside each chord: {0, 4} and {-3, 0} with two repeats give 0, 4, 0, 4, -3,
    // 0, -3, 0.
    std::vector<int> out;
    for (const auto& chord : chords)
        for (int r = 0; r < repeats; ++r) out.insert(out.end(), chord.begin(), chord.end());
    return out;
}

std::vector<SoundDefinition> Build() {
    std::vector<SoundDefinition> s;
    // The recipes use designated initialisers, which C++ accepts only in the order the fields are
    // declared, so a new field has to be slotted in at its place.
    auto add = [&](std::string name, std::vector<SynthRecipe> layers) { s.push_back({std::move(name), std::move(layers)}); };

    // ---- interface
    add("ButtonClick", {{.waveform = W::Square, .startHz = 1400, .endHz = 900, .attack = 0.001f, .decay = 0.02f,
                         .sustain = 0, .release = 0.01f, .duration = 0.045f, .volume = 0.35f, .dutyCycle = 0.3f}});
    // Six notes of 0.08 s fill the 0.48 s exactly. Attack, decay and release take 0.072 s, so they
    // fit a note without being shrunk.
    add("RewardBonus", {{.waveform = W::Square, .startHz = 660, .endHz = 660, .attack = 0.002f, .decay = 0.04f,
                         .sustain = 0.5f, .release = 0.03f, .duration = 0.48f, .volume = 0.35f,
                         .arpeggio = {0, 4, 7, 12, 16, 19}, .noteSeconds = 0.08f, .retrigger = true}});
    // Five notes of 0.12 s make the 0.6 s. The vibrato bends each of them by up to 0.3 semitones
    // either way.
    add("OpenPortalRewardBonus",
        {{.waveform = W::Triangle, .startHz = 523, .endHz = 523, .attack = 0.005f, .decay = 0.05f, .sustain = 0.6f,
          .release = 0.04f, .duration = 0.6f, .volume = 0.5f, .vibratoHz = 7, .vibratoSemitones = 0.3f,
          .arpeggio = {0, 5, 9, 12, 17}, .noteSeconds = 0.12f, .retrigger = true}});

    // ---- common sounds
    add("BonusDestroy", {{.waveform = W::Noise, .startHz = 3000, .endHz = 400, .attack = 0.001f, .decay = 0.1f,
                          .sustain = 0.3f, .release = 0.1f, .duration = 0.25f, .volume = 0.45f, .seed = 11},
                         {.waveform = W::Square, .startHz = 420, .endHz = 110, .decay = 0.1f, .sustain = 0.2f,
                          .duration = 0.22f, .volume = 0.25f}});
    add("BotDeath", {{.waveform = W::Saw, .startHz = 420, .endHz = 55, .attack = 0.01f, .decay = 0.2f,
                      .sustain = 0.7f, .release = 0.2f, .duration = 0.65f, .volume = 0.45f, .vibratoHz = 9,
                      .vibratoSemitones = 1.2f}});
    // The layers differ in length: the noise is over at 0.12 s and the low sine carries on alone
    // to 0.14 s, which sets the length of the clip.
    add("BulletHit", {{.waveform = W::Noise, .startHz = 7000, .endHz = 1500, .attack = 0.001f, .decay = 0.04f,
                       .sustain = 0.2f, .release = 0.05f, .duration = 0.12f, .volume = 0.5f, .seed = 23},
                      {.waveform = W::Sine, .startHz = 180, .endHz = 60, .decay = 0.05f, .sustain = 0.3f,
                       .duration = 0.14f, .volume = 0.5f}});
    // The tone is 88% sine and 12% noise, and it climbs nearly three octaves over the whole sound.
    add("EnterPortal", {{.waveform = W::Sine, .startHz = 180, .endHz = 1300, .attack = 0.05f, .decay = 0.1f,
                         .sustain = 0.8f, .release = 0.2f, .duration = 0.75f, .volume = 0.45f, .vibratoHz = 6,
                         .vibratoSemitones = 0.8f, .noiseMix = 0.12f, .seed = 31}});
    // The three GoodHit sounds rise as a major chord: 659 Hz and 784 Hz lie 4 and 7 semitones
    // above 523 Hz. The duty cycle narrows from 0.5 to 0.25 on the way, which makes each one
    // thinner than the last.
    add("GoodHit1", {{.waveform = W::Square, .startHz = 523, .endHz = 523, .attack = 0.001f, .decay = 0.06f,
                      .sustain = 0.3f, .release = 0.06f, .duration = 0.16f, .volume = 0.4f, .dutyCycle = 0.5f}});
    add("GoodHit2", {{.waveform = W::Square, .startHz = 659, .endHz = 659, .attack = 0.001f, .decay = 0.06f,
                      .sustain = 0.3f, .release = 0.06f, .duration = 0.18f, .volume = 0.4f, .dutyCycle = 0.35f}});
    // Without retrigger one envelope spans the steps. The duration is not a multiple of 0.1 s: the
    // pitch jumps an octave at 0.1 s, and at 0.2 s the arpeggio wraps back to the root for the
    // last 0.08 s.
    add("GoodHit3", {{.waveform = W::Square, .startHz = 784, .endHz = 784, .attack = 0.001f, .decay = 0.06f,
                      .sustain = 0.4f, .release = 0.08f, .duration = 0.28f, .volume = 0.4f, .dutyCycle = 0.25f,
                      .arpeggio = {0, 12}, .noteSeconds = 0.1f}});
    // The two peak volumes add up to 1.2, so where the layers peak together the synth's final
    // clamp can cut in. Raising either volume makes that more frequent.
    add("GrenadeExplosion", {{.waveform = W::Noise, .startHz = 1400, .endHz = 70, .attack = 0.002f, .decay = 0.25f,
                              .sustain = 0.5f, .release = 0.5f, .duration = 1.0f, .volume = 0.7f, .seed = 47},
                             {.waveform = W::Sine, .startHz = 90, .endHz = 28, .attack = 0.002f, .decay = 0.3f,
                              .sustain = 0.4f, .release = 0.3f, .duration = 0.8f, .volume = 0.5f}});
    // The long attack makes this swell rather than strike: 0.12 s up, 0.05 s down to the sustain
    // level, and only 0.03 s of hold before the release.
    add("GrenadeThrow", {{.waveform = W::Noise, .startHz = 500, .endHz = 2400, .attack = 0.12f, .decay = 0.05f,
                          .sustain = 0.6f, .release = 0.12f, .duration = 0.32f, .volume = 0.35f, .seed = 53}});
    add("HeightBonus", {{.waveform = W::Sine, .startHz = 400, .endHz = 1700, .attack = 0.005f, .decay = 0.05f,
                         .sustain = 0.8f, .release = 0.08f, .duration = 0.35f, .volume = 0.5f, .vibratoHz = 12,
                         .vibratoSemitones = 0.25f}});
    add("JumpBonus", {{.waveform = W::Square, .startHz = 440, .endHz = 440, .attack = 0.002f, .decay = 0.03f,
                       .sustain = 0.5f, .release = 0.03f, .duration = 0.3f, .volume = 0.35f, .dutyCycle = 0.25f,
                       .arpeggio = {0, 7, 12}, .noteSeconds = 0.1f, .retrigger = true}});
    // No step length is given, so the four steps share the duration at 0.2125 s each. The glide
    // runs underneath them, so the last step, an octave up, ends near 1200 Hz rather than 600.
    add("OpenPortal", {{.waveform = W::Triangle, .startHz = 300, .endHz = 600, .attack = 0.02f, .decay = 0.1f,
                        .sustain = 0.7f, .release = 0.25f, .duration = 0.85f, .volume = 0.5f, .vibratoHz = 5,
                        .vibratoSemitones = 0.5f, .arpeggio = {0, 4, 7, 12}}});
    // The steps fall by three semitones while the glide falls too, and the two multiply: at 0.6 s
    // the glide has reached about 225 Hz, and the step of -9 brings that down to about 133 Hz.
    add("PlayerDeath", {{.waveform = W::Square, .startHz = 620, .endHz = 160, .attack = 0.003f, .decay = 0.08f,
                         .sustain = 0.6f, .release = 0.05f, .duration = 0.8f, .volume = 0.4f, .dutyCycle = 0.25f,
                         .arpeggio = {0, -3, -6, -9}, .noteSeconds = 0.2f, .retrigger = true}});
    add("RebirthBonus", {{.waveform = W::Saw, .startHz = 262, .endHz = 262, .attack = 0.004f, .decay = 0.05f,
                          .sustain = 0.5f, .release = 0.04f, .duration = 0.96f, .volume = 0.35f,
                          .arpeggio = {0, 4, 7, 11, 12, 16, 19, 24}, .noteSeconds = 0.12f, .retrigger = true}});
    // Both layers fill 1.2 s, eight notes of 0.15 s over four of 0.3 s, so each bass note lies
    // under two melody notes. A change of tempo has to touch both.
    add("Victory", {{.waveform = W::Square, .startHz = 392, .endHz = 392, .attack = 0.004f, .decay = 0.05f,
                     .sustain = 0.6f, .release = 0.05f, .duration = 1.2f, .volume = 0.35f,
                     .arpeggio = {0, 4, 7, 12, 7, 12, 16, 19}, .noteSeconds = 0.15f, .retrigger = true},
                    {.waveform = W::Triangle, .startHz = 98, .endHz = 98, .attack = 0.01f, .decay = 0.1f,
                     .sustain = 0.7f, .release = 0.2f, .duration = 1.2f, .volume = 0.35f, .arpeggio = {0, 5, 7, 12},
                     .noteSeconds = 0.3f, .retrigger = true}});
    add("WinBonus", {{.waveform = W::Triangle, .startHz = 523, .endHz = 523, .attack = 0.002f, .decay = 0.03f,
                      .sustain = 0.5f, .release = 0.02f, .duration = 0.42f, .volume = 0.5f,
                      .arpeggio = {0, 4, 7, 12, 16, 19}, .noteSeconds = 0.07f, .retrigger = true},
                     {.waveform = W::Noise, .startHz = 9000, .endHz = 9000, .attack = 0.001f, .decay = 0.02f,
                      .sustain = 0.2f, .release = 0.15f, .duration = 0.42f, .volume = 0.08f, .seed = 61}});
    // At 28 swings a second the vibrato is too fast to follow as a melody and is heard as a rough
    // buzz.
    add("WrongHit", {{.waveform = W::Saw, .startHz = 170, .endHz = 110, .attack = 0.002f, .decay = 0.05f,
                      .sustain = 0.8f, .release = 0.08f, .duration = 0.35f, .volume = 0.45f, .vibratoHz = 28,
                      .vibratoSemitones = 0.6f}});

    // ---- the player
    add("Jump", {{.waveform = W::Square, .startHz = 280, .endHz = 720, .attack = 0.002f, .decay = 0.05f,
                  .sustain = 0.5f, .release = 0.05f, .duration = 0.15f, .volume = 0.35f, .dutyCycle = 0.25f}});
    // The sine keeps the default attack and release, so its stages add up to 0.125 s in a sound of
    // 0.1 s. The synth shrinks them all by 0.8, which leaves a release of 0.064 s and no hold.
    add("Landing", {{.waveform = W::Noise, .startHz = 900, .endHz = 200, .attack = 0.001f, .decay = 0.04f,
                     .sustain = 0.2f, .release = 0.04f, .duration = 0.1f, .volume = 0.45f, .seed = 71},
                    {.waveform = W::Sine, .startHz = 130, .endHz = 60, .decay = 0.04f, .sustain = 0.3f,
                     .duration = 0.1f, .volume = 0.45f}});
    // The octave flips every 0.07 s, six steps in all, on top of the rising glide and under a
    // single envelope.
    add("WinJump", {{.waveform = W::Triangle, .startHz = 400, .endHz = 1400, .attack = 0.005f, .decay = 0.05f,
                     .sustain = 0.7f, .release = 0.1f, .duration = 0.42f, .volume = 0.5f, .arpeggio = {0, 12},
                     .noteSeconds = 0.07f}});
    const float footstepHz[] = {520, 640, 760, 880};
    // Each step gets its own pitch, length and noise seed, so repeated footsteps do not sound
    // identical. For i = 2 this makes Footstep3, gliding from 760 to 380 Hz over 0.07 s with seed
    // 102.
    for (int i = 0; i < 4; ++i)
        add("Footstep" + std::to_string(i + 1),
            {{.waveform = W::Noise, .startHz = footstepHz[i], .endHz = footstepHz[i] * 0.5f, .attack = 0.001f,
              .decay = 0.02f, .sustain = 0.25f, .release = 0.025f, .duration = 0.06f + 0.005f * i, .volume = 0.3f,
              .seed = 100u + static_cast<uint32_t>(i)}});

    // ---- bots
    add("BotVoice", {{.waveform = W::Saw, .startHz = 210, .endHz = 170, .attack = 0.02f, .decay = 0.05f,
                      .sustain = 0.7f, .release = 0.08f, .duration = 0.5f, .volume = 0.35f, .vibratoHz = 5,
                      .vibratoSemitones = 1.5f, .noiseMix = 0.1f, .arpeggio = {0, 3, -2, 5}, .noteSeconds = 0.125f,
                      .seed = 83}});

    // ---- music: loops of whole bars; every note ends at silence, so the seam is clean
    // I-vi-IV-V in C, eight seconds: a soft arpeggio, a bass on the roots, a melody
    // over it and a quiet tick on the beat.
    constexpr int R = kSynthRest;
    // Four chords of four notes, twice each, are 32 steps, and at 0.25 s a step they last the
    // loop's eight seconds. Each chord holds for two seconds, as long as one bass note.
    const auto pad = Progression({{0, 4, 7, 12}, {-3, 0, 4, 9}, {-7, -3, 0, 5}, {-5, -1, 2, 7}}, 2);
    // The melody needs 32 entries as well, eight to a chord. With fewer it would start over before
    // the loop ends, and with more the rest would go unheard.
    const std::vector<int> melody = {4, R, 7, R, 12, 11, 7, R, 9, R, 12, R, 9, 7, 4, R,
                                     5, R, 9, 12, R, 9, 5, R, 7, R, 11, R, 14, 12, 11, 7};
    // All four layers last 8 s, since a longer one would stretch the clip and leave a gap in the
    // others. Their volumes add up to 0.68, so the mix stays below clipping. The tick has a single
    // step, which the synth repeats every 0.5 s.
    add("MusicMain", {{.waveform = W::Triangle, .startHz = 262, .endHz = 262, .attack = 0.02f, .decay = 0.15f,
                       .sustain = 0.3f, .release = 0.08f, .duration = 8.0f, .volume = 0.15f, .arpeggio = pad,
                       .noteSeconds = 0.25f, .retrigger = true},
                      {.waveform = W::Triangle, .startHz = 523, .endHz = 523, .attack = 0.015f, .decay = 0.12f,
                       .sustain = 0.55f, .release = 0.08f, .duration = 8.0f, .volume = 0.2f, .vibratoHz = 5,
                       .vibratoSemitones = 0.12f, .arpeggio = melody, .noteSeconds = 0.25f, .retrigger = true},
                      {.waveform = W::Sine, .startHz = 130.8f, .endHz = 130.8f, .attack = 0.03f, .decay = 0.4f,
                       .sustain = 0.6f, .release = 0.3f, .duration = 8.0f, .volume = 0.28f,
                       .arpeggio = {0, -3, -7, -5}, .noteSeconds = 2.0f, .retrigger = true},
                      {.waveform = W::Noise, .startHz = 7000, .endHz = 7000, .attack = 0.001f, .decay = 0.025f,
                       .sustain = 0, .release = 0.01f, .duration = 8.0f, .volume = 0.05f, .arpeggio = {0},
                       .noteSeconds = 0.5f, .retrigger = true, .seed = 89}});
    // In semitones from A these are A minor, F, G and E major, the last leading back to the start.
    // The 32 steps of 0.125 s fill the four seconds.
    const auto finaleChords = Progression({{0, 3, 7, 12}, {-4, 0, 3, 8}, {-2, 2, 5, 10}, {-5, -1, 2, 7}}, 2);
    // A bass note lasts 1 s, the same as a chord played twice, so the two change together. The
    // eight equal steps of the noise layer sound like one repeated step.
    add("MusicFinale", {{.waveform = W::Square, .startHz = 440, .endHz = 440, .attack = 0.002f, .decay = 0.04f,
                         .sustain = 0.35f, .release = 0.03f, .duration = 4.0f, .volume = 0.22f, .dutyCycle = 0.25f,
                         .arpeggio = finaleChords, .noteSeconds = 0.125f, .retrigger = true},
                        {.waveform = W::Saw, .startHz = 110, .endHz = 110, .attack = 0.01f, .decay = 0.2f,
                         .sustain = 0.6f, .release = 0.1f, .duration = 4.0f, .volume = 0.18f,
                         .arpeggio = {0, -4, -2, -5}, .noteSeconds = 1.0f, .retrigger = true},
                        {.waveform = W::Noise, .startHz = 6000, .endHz = 6000, .attack = 0.001f, .decay = 0.03f,
                         .sustain = 0, .release = 0.01f, .duration = 4.0f, .volume = 0.12f,
                         .arpeggio = {0, 0, 0, 0, 0, 0, 0, 0}, .noteSeconds = 0.25f, .retrigger = true,
                         .seed = 97}});
    return s;
}

}  // namespace

const std::vector<SoundDefinition>& GameSounds() {
    // A static local is built once even when threads race to the first call, and it is not
    // modified afterwards, so references and pointers into it hold until the program's static
    // objects are destroyed.
    static const std::vector<SoundDefinition> sounds = Build();
    return sounds;
}

}  // namespace sky
