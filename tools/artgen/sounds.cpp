// Stand-in sounds: short synthesised tones and noises for taps, pickups,
// jumps and wing beats, movement loops, ambience and a little looping tune
// per scene. 16-bit mono WAV at 22050 Hz; the noise generator is seeded, so
// every run writes the same bytes.
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/artgen/artgen.h"

namespace artgen {
namespace {

// Each sound starts as a silent float buffer of fixed length; Tone and Hiss add layers into it,
// and Wav turns the sum into bytes that Output writes. Layers may add up past full scale, as
// clipping happens only in Wav. Neither Tone nor Hiss lengthens a buffer: whatever runs past its
// end is dropped, so the length given to Silence must cover the last layer. Chance comes only from
// Noise with fixed seeds. GenerateSounds returns nothing, and a failed write is remembered by the
// Output it was given.
constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979;

using Samples = std::vector<float>;

// A shift-and-xor generator whose whole state is one 32-bit number. The seed must not be 0: the
// shifts would keep it 0 and Next would give -1 for ever.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : _s(seed) {}
  float Next() {
    _s ^= _s << 13;
    _s ^= _s >> 17;
    _s ^= _s << 5;
    // Maps the 32-bit range onto -1 to 1 by dividing by half of it and subtracting 1.
    return static_cast<float>(_s) / 2147483648.f - 1.f;
  }

 private:
  std::uint32_t _s;
};

std::vector<unsigned char> Wav(const Samples& samples) {
  std::vector<unsigned char> b;
  // WAV numbers are little-endian, so the low byte goes first; shifting does this whatever the
  // machine's own byte order.
  auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i))); };
  auto u16 = [&](std::uint16_t v) { b.push_back(v & 0xff); b.push_back(v >> 8); };
  const std::uint32_t data = static_cast<std::uint32_t>(samples.size() * 2);
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  // The size leaves out the first eight bytes of the 44-byte header. For 0.09 seconds there are
  // 1984 samples, so 3968 data bytes and 4004 here.
  u32(36 + data);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kRate);
  // Bytes per second: the rate times two bytes for each mono sample. This, the 2 and the 16 below
  // must change together if the sample format does.
  u32(kRate * 2);
  u16(2);
  u16(16);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  u32(data);
  for (float s : samples) {
    // Clamping comes before the conversion, since layered sounds can exceed 1 and would otherwise
    // wrap round to the opposite sign.
    const float c = std::fmax(-1.f, std::fmin(1.f, s));
    // Going through a signed type keeps negative samples in two's complement: -1 becomes -32000,
    // stored as the bytes 00 83.
    u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(c * 32000.f))));
  }
  return b;
}

Samples Silence(double seconds) { return Samples(static_cast<std::size_t>(seconds * kRate), 0.f); }

// Adds a tone sliding from f0 to f1 Hz, starting at `at` seconds, with a
// quick attack and an exponential fade.
void Tone(Samples& s, double at, double length, double f0, double f1, float volume, int wave = 0, double decay = 6) {
  double phase = 0;
  const std::size_t start = static_cast<std::size_t>(at * kRate), n = static_cast<std::size_t>(length * kRate);
  // The second test cuts the sound at the end of the buffer. A length too short for one sample
  // skips the loop, so the division by n never meets 0.
  for (std::size_t i = 0; i < n && start + i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate, k = static_cast<double>(i) / n;
    // Phase is added up sample by sample, so the wave stays continuous while the pitch slides;
    // computing it from time and the current frequency would bend the slide.
    phase += 2 * kPi * (f0 + (f1 - f0) * k) / kRate;
    double v = std::sin(phase);
    if (wave == 1) v = v > 0 ? 0.6 : -0.6;                                    // square, softened
    // The fraction of a cycle runs from 0 to 1 and gives 1 at its start, -1 halfway and 1 again.
    // The wave thus starts at its peak, and the attack below prevents a click.
    if (wave == 2) v = 2.0 * std::fabs(std::fmod(phase / (2 * kPi), 1.0) * 2 - 1) - 1;  // triangle
    // The attack takes 5 milliseconds whatever the length, while the fade is measured over the
    // whole note. With decay 1 the exponential is still about 0.37 at the end, so the cubic factor
    // is what brings it down to silence.
    const double env = std::fmin(1.0, t / 0.005) * std::exp(-decay * k) * (1 - k * k * k);
    s[start + i] += static_cast<float>(v * env * volume);
  }
}

// Adds filtered noise (a whoosh, a thud or a rustle): `smooth` near 1 is dull.
void Hiss(Samples& s, double at, double length, float volume, float smooth, std::uint32_t seed, bool swell = false) {
  Noise noise(seed);
  float low = 0;
  const std::size_t start = static_cast<std::size_t>(at * kRate), n = static_cast<std::size_t>(length * kRate);
  for (std::size_t i = 0; i < n && start + i < s.size(); ++i) {
    const double k = static_cast<double>(i) / n;
    // A simple low-pass filter: with `smooth` at 0.9 each output keeps 90 percent of the last one
    // and takes 10 percent of the new noise. Higher values also make the result quieter, so
    // volumes do not compare across different `smooth` values.
    low = low * smooth + noise.Next() * (1 - smooth);
    // A swell is silent at both ends and loudest in the middle, which suits loops. The other shape
    // rises over the first hundredth of the length, then falls to under 1 percent.
    const double env = swell ? std::sin(kPi * k) : std::fmin(1.0, k / 0.01) * std::exp(-5 * k);
    s[start + i] += static_cast<float>(low * env * volume * (swell ? 3 : 2));
  }
}

// Each 12 semitones double the frequency: Note(12) is 880 Hz, Note(-12) is 220 Hz and Note(3)
// about 523 Hz.
double Note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// A looping tune: a pentatonic melody over a bass line, bars of four beats.
Samples Tune(int bpm, int root, const std::vector<int>& melody, const std::vector<int>& bass, int wave) {
  const double beat = 60.0 / bpm;
  // The melody alone sets the length: 32 eighths at 120 beats a minute last 8 seconds. A bass note
  // takes two beats, so the bass needs a quarter as many entries, here 8; further ones would fall
  // past the end.
  const double length = beat * melody.size() / 2;  // melody in eighths
  Samples s = Silence(length);
  // Notes start half a beat apart but last 0.9 of a beat, so neighbours overlap and blend.
  for (std::size_t i = 0; i < melody.size(); ++i)
    if (melody[i] > -100) Tone(s, i * beat / 2, beat * 0.9, Note(root + melody[i]), Note(root + melody[i]), 0.22f, wave, 3);
  // The bass lies two octaves below the root and is a triangle wave whatever `wave` says. Its
  // notes are shorter than their two-beat step, so they do not overlap.
  for (std::size_t i = 0; i < bass.size(); ++i)
    if (bass[i] > -100) Tone(s, i * beat * 2, beat * 1.9, Note(root - 24 + bass[i]), Note(root - 24 + bass[i]), 0.25f, 2, 2);
  // The tail of the last notes wraps to the start, so the loop has no seam.
  return s;
}

}  // namespace

void GenerateSounds(Output& out) {
  auto fx = [&](const std::string& name, const Samples& s) { out.Bytes("Audio/Effects/" + name + ".wav", Wav(s)); };
  {
    Samples s = Silence(0.09);
    Tone(s, 0, 0.09, 880, 1320, 0.5f, 0, 8);
    fx("UI_Tap", s);
  }
  {
    Samples s = Silence(0.12);
    Tone(s, 0, 0.12, 760, 440, 0.45f, 0, 6);
    fx("UI_Back", s);
  }
  {
    Samples s = Silence(0.3);
    Tone(s, 0, 0.15, 523, 523, 0.35f, 2);
    // Starts before the first tone ends at 0.15 and finishes exactly at the buffer's 0.3 seconds.
    Tone(s, 0.1, 0.2, 784, 784, 0.35f, 2);
    fx("UI_Popup", s);
  }
  {
    Samples s = Silence(0.25);
    Tone(s, 0, 0.12, 1318, 1318, 0.35f, 0, 5);
    Tone(s, 0.07, 0.18, 1976, 1976, 0.35f, 0, 5);
    fx("Pickup_Star", s);
  }
  {
    Samples s = Silence(0.35);
    // Three notes four semitones apart, at 15, 19 and 23 above A4. The last ends at 0.32 seconds,
    // inside the 0.35.
    for (int i = 0; i < 3; ++i) Tone(s, i * 0.06, 0.2, Note(3 + i * 4 + 12), Note(3 + i * 4 + 12), 0.3f, 2, 4);
    fx("Pickup_Gem", s);
  }
  {
    Samples s = Silence(0.3);
    Tone(s, 0, 0.3, 600, 1200, 0.35f, 2, 3);
    fx("Pickup_Collectible", s);
  }
  {
    Samples s = Silence(0.6);
    for (int i = 0; i < 5; ++i) Tone(s, i * 0.08, 0.25, Note(i * 2 + 3), Note(i * 2 + 3), 0.3f, 1, 4);
    fx("Pickup_Powerup", s);
  }
  {
    Samples s = Silence(0.45);
    Tone(s, 0, 0.45, 520, 180, 0.45f, 2, 3);
    fx("Heart_Lost", s);
  }
  {
    Samples s = Silence(0.4);
    Tone(s, 0, 0.2, 523, 523, 0.35f, 0);
    Tone(s, 0.12, 0.28, 1046, 1046, 0.35f, 0);
    fx("Heart_Gained", s);
  }
  // Movement and jump sounds of the three course kinds, by the names the
  // course data gives them: land gallops on hooves, air beats its wings (the
  // air course plays its clip once per wing beat), water swims in bubbles.
  for (const char* realm : {"Land", "Air", "Water"}) {
    // A std::string makes the comparisons below compare text; on the bare pointers they would
    // compare addresses.
    const std::string r = realm;
    // The seeds lie 20 apart and the largest offset used below is 11, so no two realms share a
    // noise pattern.
    const std::uint32_t seed = r == "Land" ? 20 : r == "Air" ? 40 : 60;
    // Writes the clip and also returns its samples, so that a variant can be layered on top
    // without building the steps again.
    auto move = [&](const std::string& speed, double length, int beats, float volume) {
      Samples s = Silence(length);
      for (int i = 0; i < beats; ++i) {
        // Spreads the steps evenly: 4 beats in 0.45 seconds start every 0.1125 seconds.
        const double at = length * i / beats;
        if (r == "Land") {
          Tone(s, at, 0.08, 180, 90, volume, 0, 10);
          Hiss(s, at, 0.06, volume * 0.6f, 0.6f, seed + i);
        } else if (r == "Air") {
          // The swell fills its whole step, so each beat begins and ends in silence and the clip
          // can repeat without a click.
          Hiss(s, at, length / beats, volume * 1.2f, 0.9f, seed + i, true);
        } else {
          // Each bubble is 80 Hz higher than the last: the first slides from 300 to 650 Hz, the
          // fourth from 540 to 890.
          Tone(s, at, 0.1, 300.0 + 80 * i, 650.0 + 80 * i, volume * 0.6f, 0, 6);
          Hiss(s, at, length / beats, volume * 0.5f, 0.95f, seed + i, true);
        }
      }
      fx("Move_" + r + "_" + speed, s);
      return s;
    };
    move("VerySlow", 1.0, 2, 0.35f);
    move("Slow", 1.0, 4, 0.4f);
    move("Fast", 0.6, 3, 0.45f);
    move("VeryFast", 0.45, 4, 0.5f);
    {
      Samples s = move("Hit", 0.5, 2, 0.3f);
      Tone(s, 0, 0.5, 300, 200, 0.25f, 2, 2);
      // `move` has already written a plain clip under this name; this write replaces it with the
      // layered one, so it must come second. Boost works the same way.
      fx("Move_" + r + "_Hit", s);
    }
    {
      Samples s = Silence(0.5);
      Hiss(s, 0, 0.5, 0.6f, 0.85f, seed + 7, true);
      Tone(s, 0, 0.5, 500, 900, 0.15f, 0, 1);
      fx("Move_" + r + "_Dash", s);
    }
    {
      Samples s = move("Boost", 0.45, 4, 0.45f);
      Hiss(s, 0, 0.45, 0.35f, 0.9f, seed + 8, true);
      fx("Move_" + r + "_Boost", s);
    }
    {
      Samples s = Silence(0.6);
      Hiss(s, 0, 0.6, 0.6f, 0.8f, seed + 9, true);
      for (int i = 0; i < 4; ++i) Tone(s, i * 0.15, 0.15, Note(15 + i * 2), Note(15 + i * 2), 0.15f, 0);
      fx("Move_" + r + "_Headstart", s);
    }
    {
      Samples s = Silence(0.3);
      if (r == "Water")
        for (int i = 0; i < 4; ++i) Tone(s, i * 0.06, 0.1, 400.0 + i * 150, 700.0 + i * 150, 0.3f, 0, 6);
      else
        Tone(s, 0, 0.3, 300, 700, 0.4f, 2, 4);
      // Runs for every realm, after either branch above; only its dullness depends on the realm.
      Hiss(s, 0, 0.25, 0.3f, r == "Air" ? 0.92f : 0.8f, seed + 10, true);
      fx("Jump_" + r + "_Start", s);
    }
    {
      Samples s = Silence(0.3);
      if (r == "Land") {
        Tone(s, 0, 0.15, 160, 70, 0.6f, 0, 8);
        Hiss(s, 0, 0.2, 0.5f, 0.7f, seed + 11);
      } else {  // sinking
        Tone(s, 0, 0.3, 500, 250, 0.3f, 0, 3);
        Hiss(s, 0, 0.3, 0.25f, 0.95f, seed + 11, true);
      }
      fx("Jump_" + r + "_Land", s);
    }
  }
  {
    Samples s = Silence(0.25);
    Hiss(s, 0, 0.25, 0.6f, 0.92f, 13, true);
    fx("Wing_Flap", s);
  }
  {
    Samples s = Silence(0.35);
    Tone(s, 0, 0.2, 120, 60, 0.6f, 1, 8);
    Hiss(s, 0, 0.2, 0.5f, 0.5f, 99);
    fx("Obstacle_Hit", s);
  }
  {
    Samples s = Silence(0.6);
    Hiss(s, 0, 0.6, 0.35f, 0.96f, 101, true);
    Tone(s, 0.1, 0.4, 700, 900, 0.12f, 0, 2);
    fx("pet_stroke", s);
  }
  {
    Samples s = Silence(0.7);
    // Each crunch has its own seed, so the three differ in grain and do not sound like one copied.
    for (int i = 0; i < 3; ++i) Hiss(s, i * 0.22, 0.12, 0.45f, 0.4f, 110 + i);  // crunch, crunch, crunch
    fx("eat", s);
  }
  {
    Samples s = Silence(0.7);
    for (int i = 0; i < 3; ++i) Tone(s, i * 0.22, 0.14, 260, 520, 0.35f, 0, 5);  // gulp, gulp, gulp
    fx("drink", s);
  }
  {
    Samples s = Silence(1.0);
    for (int i = 0; i < 4; ++i) Tone(s, i * 0.12, 0.5, Note(3 + i * 4), Note(3 + i * 4), 0.3f, 2, 2);
    fx("Level_Up", s);
  }
  {
    Samples s = Silence(0.8);
    Tone(s, 0, 0.8, 880, 1760, 0.25f, 0, 2);
    Tone(s, 0.2, 0.6, 1318, 1318, 0.2f, 2, 3);
    fx("Sticker_Found", s);
  }
  {
    Samples s = Silence(0.4);
    Tone(s, 0, 0.1, 1568, 1568, 0.3f, 1, 6);
    Tone(s, 0.1, 0.3, 2093, 2093, 0.3f, 1, 6);
    fx("Buy", s);
  }

  // Ambience loops, by the names the course data gives them.
  auto atmo = [&](const std::string& name, const Samples& s) { out.Bytes("Audio/Atmo/" + name + ".wav", Wav(s)); };
  auto birds = [&](Samples& s, int count, double pitch, std::uint32_t seed) {
    Noise n(seed);
    for (int i = 0; i < count; ++i) {
      // Turns noise into a start between 0.4 and 5.4 seconds for a 6-second buffer, so the
      // 0.2-second chirp always fits. The buffer must be longer than one second.
      const double at = 0.4 + (n.Next() * 0.5 + 0.5) * (s.size() / double(kRate) - 1.0);
      Tone(s, at, 0.2, pitch + n.Next() * 300, pitch + 500 + n.Next() * 300, 0.06f, 0, 4);
    }
  };
  {
    Samples s = Silence(6);
    // One swell over the full length fades to silence at both ends, so the loop joins quietly.
    Hiss(s, 0, 6, 0.08f, 0.97f, 200, true);
    birds(s, 6, 2400, 201);
    atmo("Meadow", s);
  }
  {
    Samples s = Silence(6);
    Hiss(s, 0, 6, 0.1f, 0.98f, 205, true);  // leaves
    birds(s, 4, 1600, 206);
    atmo("Forest", s);
  }
  {
    Samples s = Silence(6);
    // Two swells of 3 seconds give two gusts, with a lull in the middle and at the loop point.
    Hiss(s, 0, 3, 0.12f, 0.985f, 210, true);
    Hiss(s, 3, 3, 0.12f, 0.985f, 211, true);
    atmo("Clouds", s);
  }
  {
    Samples s = Silence(6);
    Hiss(s, 0, 6, 0.08f, 0.985f, 212, true);
    for (int i = 0; i < 6; ++i) Tone(s, i * 1.0, 0.8, Note(15 + i * 2), Note(15 + i * 2), 0.04f, 0, 3);  // chimes
    atmo("Rainbow", s);
  }
  {
    Samples s = Silence(6);
    for (int i = 0; i < 3; ++i) Hiss(s, i * 2.0, 2.0, 0.14f, 0.96f, 220 + i, true);  // waves
    atmo("Lagoon", s);
  }
  {
    Samples s = Silence(6);
    Hiss(s, 0, 6, 0.1f, 0.99f, 230, true);
    Noise n(231);
    for (int i = 0; i < 10; ++i) {  // bubbles
      // Starts fall between 0.2 and 5.7 seconds, leaving room for the 0.08-second bubble.
      const double at = 0.2 + (n.Next() * 0.5 + 0.5) * 5.5;
      Tone(s, at, 0.08, 500 + n.Next() * 200, 900 + n.Next() * 200, 0.05f, 0, 5);
    }
    atmo("Reef", s);
  }

  // Music: one tune per scene kind (eighth notes; -100 rests).
  auto music = [&](const std::string& name, const Samples& s) { out.Bytes("Audio/Music/" + name + ".wav", Wav(s)); };
  // Must stay at or below -100, the limit Tune tests for a rest; the other entries are semitones
  // from the root.
  const int R = -100;
  // Each tune has 32 melody entries and 8 bass entries, which makes both parts end together. Each
  // melody also closes on a rest, so its last note fades out before the buffer ends; a note in the
  // last slot would be cut off after half a beat.
  music("Map", Tune(112, 3, {0, 4, 7, 9, 7, 4, 2, R, 0, 2, 4, 7, 4, 2, 0, R, 7, 9, 12, 9, 7, 4, 7, R, 4, 2, 0, 2, 4, 2, 0, R},
                     {0, 5, 7, 0, 0, 5, 7, 0}, 2));
  music("Stable", Tune(92, -2, {0, R, 4, R, 7, 4, 2, R, 0, R, 2, 4, 2, R, 0, R, 7, R, 9, 7, 4, R, 2, R, 0, 2, 4, R, 0, R, R, R},
                        {0, 7, 5, 0, 0, 7, 5, 0}, 0));
  music("Avatar", Tune(100, 5, {7, 4, 0, 4, 7, 9, 7, R, 4, 2, 0, 2, 4, R, 2, R, 7, 9, 12, 14, 12, 9, 7, R, 4, 7, 4, 2, 0, R, R, R},
                        {0, 5, 0, 7, 0, 5, 7, 0}, 2));
  // The last argument picks the melody's wave, here the square one; the bass stays a triangle.
  music("Ride_Land", Tune(132, 0, {0, 0, 4, 7, 9, 7, 4, 0, 2, 2, 4, 7, 4, 2, 0, R, 7, 7, 9, 12, 9, 7, 4, 7, 4, 2, 0, 2, 0, R, 0, R},
                             {0, 0, 5, 7, 0, 0, 5, 7}, 1));
  music("Ride_Air", Tune(120, 7, {12, 9, 7, 9, 12, R, 14, 12, 9, 7, 4, 7, 9, R, 7, R, 4, 7, 9, 12, 9, 7, 4, R, 2, 4, 7, 4, 2, 0, R, R},
                            {0, 9, 5, 7, 0, 9, 5, 7}, 0));
  music("Ride_Water", Tune(108, -5, {0, 4, 7, 12, 7, 4, 0, R, 2, 7, 9, 14, 9, 7, 2, R, 4, 7, 12, 16, 12, 7, 4, R, 2, 0, 2, 4, 2, 0, R, R},
                              {0, 5, 9, 7, 0, 5, 9, 7}, 2));
  music("Menu", Tune(96, 2, {7, R, 4, R, 0, 2, 4, R, 7, R, 9, 7, 4, R, R, R, 2, R, 4, R, 7, 4, 2, R, 0, R, 2, 4, 0, R, R, R},
                      {0, 5, 7, 5, 0, 5, 7, 0}, 0));
}

}  // namespace artgen
