// The game's sound as one stream: voices one at a time, effects beside them, ducked under a voice,
// capped and limited, as the sound server is handed it.

#include "platform/AudioMixer.h"

#include <QtTest>
#include <algorithm>

namespace {

AudioMixer::Samples Constant(int16_t level, size_t length) {
    return std::make_shared<const std::vector<int16_t>>(length, level);
}

std::vector<int16_t> Take(AudioMixer& mixer, size_t count) {
    std::vector<int16_t> out(count);
    mixer.Mix(out.data(), count);
    return out;
}

} // namespace

class MixerTest : public QObject {
    Q_OBJECT
private slots:
    // A voice asked for while another still sounds takes its place from the next sample; one
    // asked for after the other ended starts after its last sample, which was heard whole.
    void aNewVoiceStopsTheOldOneWhereTheStreamStands() {
        AudioMixer mixer;
        mixer.PlayVoice(Constant(1000, 100));
        QCOMPARE(Take(mixer, 60), std::vector<int16_t>(60, 1000));
        mixer.PlayVoice(Constant(2000, 30));
        QCOMPARE(Take(mixer, 30), std::vector<int16_t>(30, 2000));
        QCOMPARE(Take(mixer, 10), std::vector<int16_t>(10, 0)); // the old voice does not return
        QVERIFY(!mixer.Sounding());
        mixer.PlayVoice(Constant(1500, 5));
        QCOMPARE(Take(mixer, 5), std::vector<int16_t>(5, 1500));
    }

    // Each sound starts at the place in the stream it was given, however the stream is read; a
    // voice given a place after the last sample of the one before is heard after it, whole.
    void soundsStartWhereTheStreamWasToldTo() {
        AudioMixer mixer;
        mixer.PlayEffect(Constant(100, 5), 3);
        mixer.PlayVoice(Constant(1000, 30), 10);
        mixer.PlayVoice(Constant(2000, 10), 40); // asked for once the first has had its length
        std::vector<int16_t> heard = Take(mixer, 7);
        for (const size_t read : {size_t(13), size_t(50)}) { // reads of any size
            const std::vector<int16_t> more = Take(mixer, read);
            heard.insert(heard.end(), more.begin(), more.end());
        }
        std::vector<int16_t> expected(3, 0);
        expected.insert(expected.end(), 5, 100);
        expected.insert(expected.end(), 2, 0);
        expected.insert(expected.end(), 30, 1000);
        expected.insert(expected.end(), 10, 2000);
        expected.insert(expected.end(), 20, 0);
        QCOMPARE(heard, expected);
        QCOMPARE(mixer.Position(), uint64_t(70));
        Take(mixer, 2000);                     // the effects' share back in full
        mixer.PlayEffect(Constant(300, 2), 3); // a place already passed: at once
        QCOMPARE(Take(mixer, 3), (std::vector<int16_t>{300, 300, 0}));
    }

    // Effects add up beside the voice; a ninth drops the oldest, never a newer one.
    void effectsAreCappedAndTheOldestGoes() {
        AudioMixer mixer;
        mixer.PlayEffect(Constant(1000, 1000));
        for (size_t i = 0; i < AudioMixer::MostEffects; ++i)
            mixer.PlayEffect(Constant(100, 1000));
        QCOMPARE(Take(mixer, 1).front(), int16_t(100 * AudioMixer::MostEffects));
    }

    // While a voice speaks the effects sink to their ducked share, gently, and come back after.
    void effectsDuckUnderAVoice() {
        AudioMixer mixer;
        constexpr size_t Ramp = 2000; // more than the ramp's length
        mixer.PlayEffect(Constant(10000, 3 * Ramp));
        mixer.PlayVoice(Constant(0, Ramp)); // a silent voice shows the effect alone
        const std::vector<int16_t> ducking = Take(mixer, Ramp);
        QVERIFY(std::is_sorted(ducking.rbegin(), ducking.rend())); // no jump, no click
        QCOMPARE(ducking.back(), int16_t(std::lround(10000 * AudioMixer::DuckedGain)));
        const std::vector<int16_t> after = Take(mixer, Ramp);
        QVERIFY(std::is_sorted(after.begin(), after.end()));
        QCOMPARE(after.back(), int16_t(10000));
    }

    // However many loud sounds meet, the stream bends under full scale and never wraps round.
    void loudSoundsTogetherNeverWrap() {
        AudioMixer mixer;
        mixer.PlayVoice(Constant(32767, 10));
        for (size_t i = 0; i < AudioMixer::MostEffects; ++i)
            mixer.PlayEffect(Constant(32767, 10));
        for (const int16_t sample : Take(mixer, 10))
            QVERIFY(sample > 30000 && sample <= 32767);
        mixer.PlayVoice(Constant(-32768, 10));
        for (const int16_t sample : Take(mixer, 10))
            QVERIFY(sample < -30000 && sample >= -32767);
    }

    // The player's volume reaches everything; effects turned off leave the voice alone.
    void volumeAndEffectsSettings() {
        AudioMixer mixer;
        mixer.SetVolume(0.5f);
        mixer.PlayVoice(Constant(8000, 4));
        QCOMPARE(Take(mixer, 4), std::vector<int16_t>(4, 4000));
        mixer.SetEffectsOn(false);
        mixer.PlayEffect(Constant(8000, 4));
        mixer.PlayVoice(Constant(2000, 4));
        QCOMPARE(Take(mixer, 4), std::vector<int16_t>(4, 1000));
        mixer.SetVolume(0);
        mixer.SetEffectsOn(true);
        mixer.PlayEffect(Constant(8000, 4));
        QCOMPARE(Take(mixer, 4), std::vector<int16_t>(4, 0));
    }
};

QTEST_GUILESS_MAIN(MixerTest)
#include "tst_mixer.moc"
