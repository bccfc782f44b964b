// Writes the panel's six interface sounds as small 16-bit mono WAV files:
//   tarnel-soundgen OUTDIR
// Each effect is a few decaying sine partials; they are short, quiet and
// clearly told apart (a tick for letters, a rising chime for opening, a
// falling one for closing, a low thump for space...).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

struct Note
{
    double startSec;
    double lengthSec;
    double freq;
    double gain;
    double decay; // exponential decay rate per second
};

std::vector<double> render(const std::vector<Note> &notes)
{
    double total = 0;
    for (const Note &n : notes)
        total = std::max(total, n.startSec + n.lengthSec);
    std::vector<double> buf(size_t(total * kRate) + 1, 0.0);
    for (const Note &n : notes) {
        const size_t start = size_t(n.startSec * kRate);
        const size_t len = size_t(n.lengthSec * kRate);
        for (size_t i = 0; i < len && start + i < buf.size(); ++i) {
            const double t = double(i) / kRate;
            // 4 ms attack avoids a click; 6 ms release at the end as well.
            double env = std::min(1.0, t / 0.004) * std::exp(-n.decay * t);
            const double remaining = n.lengthSec - t;
            if (remaining < 0.006)
                env *= std::max(0.0, remaining / 0.006);
            // Fundamental plus a soft octave partial sounds rounder than a
            // bare sine.
            const double s = std::sin(2 * kPi * n.freq * t) + 0.25 * std::sin(4 * kPi * n.freq * t);
            buf[start + i] += n.gain * env * s;
        }
    }
    return buf;
}

void put_u32(std::FILE *f, uint32_t v)
{
    const unsigned char b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    std::fwrite(b, 1, 4, f);
}

void put_u16(std::FILE *f, uint16_t v)
{
    const unsigned char b[2] = {uint8_t(v), uint8_t(v >> 8)};
    std::fwrite(b, 1, 2, f);
}

bool write_wav(const std::string &path, const std::vector<double> &samples)
{
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    put_u32(f, 36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    put_u32(f, 16);        // fmt chunk size
    put_u16(f, 1);         // PCM
    put_u16(f, 1);         // mono
    put_u32(f, kRate);     // sample rate
    put_u32(f, kRate * 2); // byte rate
    put_u16(f, 2);         // block align
    put_u16(f, 16);        // bits per sample
    std::fwrite("data", 1, 4, f);
    put_u32(f, dataBytes);
    for (double s : samples) {
        const double clipped = std::max(-1.0, std::min(1.0, s));
        put_u16(f, uint16_t(int16_t(std::lround(clipped * 32767 * 0.6))));
    }
    const bool ok = std::fflush(f) == 0 && !std::ferror(f);
    return std::fclose(f) == 0 && ok;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    const struct
    {
        const char *name;
        std::vector<Note> notes;
    } sounds[] = {
        {"letter.wav", {{0.0, 0.035, 1760, 0.5, 90}}},
        {"enter.wav", {{0.0, 0.09, 660, 0.5, 18}, {0.07, 0.14, 990, 0.5, 16}}},
        {"back.wav", {{0.0, 0.09, 880, 0.5, 18}, {0.07, 0.14, 587, 0.5, 16}}},
        {"recode.wav",
         {{0.0, 0.05, 1175, 0.4, 40}, {0.05, 0.05, 1175, 0.4, 40}, {0.10, 0.08, 1568, 0.4, 30}}},
        {"space.wav", {{0.0, 0.07, 196, 0.7, 45}, {0.0, 0.03, 784, 0.2, 120}}},
        {"empty.wav", {{0.0, 0.11, 330, 0.45, 30}, {0.0, 0.11, 311, 0.3, 30}}},
    };
    int rc = 0;
    for (const auto &s : sounds) {
        const std::string path = dir + "/" + s.name;
        if (!write_wav(path, render(s.notes))) {
            std::fprintf(stderr, "tarnel-soundgen: cannot write %s\n", path.c_str());
            rc = 1;
        }
    }
    return rc;
}
