// The player's video settings: adapter, screen size, refresh rate,
// multisampling and windowed mode. The record is the file "VCONFIG.DAT" in
// the user folder, 29 bytes, little-endian, no header. The device layer reads
// it when it picks the adapter mode and writes back what it chose.
#pragma once

#include <cstdint>

class Camera;

class __attribute__((packed)) VideoConfig
{
public:
    static constexpr int file_size = 29;

    // The record as the program finds it before the file is read: all zeros.
    enum ZeroFill
    {
        zero_fill
    };

    VideoConfig() { reset(); }
    explicit VideoConfig(ZeroFill) {}

    int32_t adapter = 0;        // offset 0
    int32_t width = 0;          // 4
    int32_t height = 0;         // 8
    int32_t bits_per_pixel = 0; // 12: kept, not used by the device layer
    int32_t refresh_rate = 0;   // 16: 0 means any
    int32_t ms_type = 0;        // 20: 0 off, 1 non-maskable multisampling
    int32_t ms_level = 0;       // 24: quality level with type 1, 0..4
    uint8_t windowed = 0;       // 28

    // The defaults: adapter 0, the fallback size, 32 bits, 60 Hz, no
    // multisampling, full screen.
    void reset();
    void copy(const VideoConfig& other);

    // Reads the user folder's file of that name; false when it is missing,
    // cannot be opened or is not exactly 29 bytes long (then nothing is read).
    bool load_file(const char* name);
    // Reads the 29 bytes from an open file; a short read leaves zeros. With
    // keep_display set only the multisample fields come from the file.
    bool read(int32_t file, bool keep_display);
    // Writes the record to the user folder's file of that name through a
    // temporary file; false (and no file) when it cannot be written.
    bool save_file(const char* name);
    bool write(int32_t file) const;
    bool save() { return save_file("VCONFIG.DAT"); }

    // Multisampling on or off with a quality level (-1 keeps the stored
    // one), limited to what the device offers; the device takes it at the
    // next display-mode change.
    void set_multisample(int on, Camera* camera, int level);
    void apply_multisample(Camera* camera);
};
static_assert(sizeof(VideoConfig) == VideoConfig::file_size);

extern VideoConfig video_config;
