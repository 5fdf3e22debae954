// The dialog store of an install tree as the game's readers read it, for
// the pack checker, without a device: the set file's descriptions, bitmap
// rows and texts go into a store of its own, and the font table's rows are
// kept by name (the game would load their fonts).
#pragma once

#include "PackCheck.h"

#include "en2d/DialogResSets.h"

#include <map>
#include <string>
#include <vector>

struct DialogDesc;

class PackDialogs final : public PackCheck::DialogStore
{
public:
    bool load(std::string& why) override;
    bool has_desc(const std::string& name) override;
    std::vector<std::string> children(const std::string& name) override;
    std::vector<std::string> pictures(const std::string& name) override;
    std::vector<std::string> frames(const std::string& name) override;
    std::vector<std::string> fonts(const std::string& name) override;
    bool bitmap(const std::string& name, std::string& texture) override;
    bool font_entry(const std::string& name, std::vector<std::string>& fonts) override;
    bool text(const std::string& section, const std::string& key) override;
    std::vector<std::string> names() override;
    bool control(const std::string& name, Control& out) override;
    bool bitmap_rect(const std::string& name, std::string& texture, int32_t rect[4]) override;

private:
    const DialogDesc* desc(const std::string& name);
    bool read_set(const std::string& path, int depth, std::string& why);
    void read_fonts(const std::string& path);

    DialogResSets sets_;
    std::map<std::string, std::vector<std::string>> fonts_; // by lower-case entry name
};
