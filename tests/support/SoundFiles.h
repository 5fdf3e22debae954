// Sound and animation files for tests, built byte by byte: RIFF WAVE images
// of generated tones and FLIC files of frame chunks with their sub-chunks.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace sound_files {

inline void put(std::string& s, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A WAVE image of ms of a 440 Hz tone; format 1 is PCM.
inline std::string wav(int ms = 100, int format = 1, int channels = 1, int bits = 16,
                       int rate = 22050)
{
    std::string pcm;
    const int frames = rate * ms / 1000;
    for (int i = 0; i < frames; ++i) {
        const double v = std::sin(2.0 * 3.14159265 * 440.0 * i / rate);
        for (int c = 0; c < channels; ++c) {
            if (bits == 16)
                put(pcm, static_cast<uint16_t>(static_cast<int16_t>(v * 12000)), 2);
            else
                put(pcm, static_cast<uint8_t>(128 + v * 100), 1);
        }
    }
    std::string s = "RIFF";
    put(s, uint32_t(36 + pcm.size()), 4);
    s += "WAVEfmt ";
    put(s, 16, 4);
    put(s, uint32_t(format), 2);
    put(s, uint32_t(channels), 2);
    put(s, uint32_t(rate), 4);
    put(s, uint32_t(rate * channels * bits / 8), 4);
    put(s, uint32_t(channels * bits / 8), 2);
    put(s, uint32_t(bits), 2);
    s += "data";
    put(s, uint32_t(pcm.size()), 4);
    return s + pcm;
}

// A sub-chunk of a frame: its size, its type, its data.
inline std::string flic_sub_chunk(uint16_t type, const std::string& data)
{
    std::string s;
    put(s, uint32_t(6 + data.size()), 4);
    put(s, type, 2);
    return s + data;
}

// A frame chunk (type 0xF1FA) of sub-chunks.
inline std::string flic_frame_chunk(const std::vector<std::string>& subs)
{
    std::string body;
    for (const std::string& s : subs)
        body += s;
    std::string f;
    put(f, uint32_t(16 + body.size()), 4);
    put(f, 0xF1FA, 2);
    put(f, uint32_t(subs.size()), 2);
    f.append(8, '\0');
    return f + body;
}

// The 128-byte header, then the chunks; one frame per chunk.
inline std::string flic(int w, int h, const std::vector<std::string>& chunks, int bits = 8)
{
    std::string s;
    put(s, 0, 4);
    put(s, 0xAF12, 2);
    put(s, uint32_t(chunks.size()), 2);
    put(s, uint32_t(w), 2);
    put(s, uint32_t(h), 2);
    put(s, uint32_t(bits), 2);
    s.resize(128, '\0');
    for (const std::string& c : chunks)
        s += c;
    return s;
}

} // namespace sound_files
