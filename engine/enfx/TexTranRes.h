// UV animations: per model, texture stages of a material number bound to a
// U and a V curve. Read at start-up from the members of
// "RESOURCE\textran.res" (when present), then from every loose ".TTI" file
// under "RESOURCE\" (folders depth first, names in the directory search's
// case-insensitive order). Each file is a record; each animation in it an
// entry of one global list numbered from 1.
//
// A file with a syntax error gets an error box naming it and the line, and
// is skipped whole: no record, no entries.
#pragma once

#include "en3d/TexTran.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct UvAnim
{
    int32_t number = 0;
    char model[33] = {};
    int16_t kind = -1;
    char texture[51] = {};
    std::vector<std::unique_ptr<TexTran>> channels;
    std::vector<int32_t> materials;
    std::vector<int32_t> stages;

    int32_t binding_count() const { return static_cast<int32_t>(channels.size()); }
};

struct TtiRecord
{
    float version = 0.0f;
    char model[33] = {};
    int16_t kind = 0;
    int32_t number = 0;
    std::vector<int32_t> entry_list; // sorted by (model, texture)
    std::vector<std::unique_ptr<TexTranCurve>> curves;
};

class TexTranRes
{
public:
    static constexpr const char* folder = "RESOURCE\\";
    static constexpr const char* archive_name = "textran.res";
    // Folders nested deeper than this are not searched.
    static constexpr int max_depth = 16;

    TexTranRes() = default;
    ~TexTranRes() { free(); }
    TexTranRes(const TexTranRes&) = delete;
    TexTranRes& operator=(const TexTranRes&) = delete;

    void init();
    void free();
    // Reads one .TTI text into a new record; false (error box, nothing
    // added) on a syntax error.
    bool add_file(const char* text, int32_t length, const char* where);
    // Sorts both indexes; after the last file.
    void build_indexes();

    // The entry of a model (and texture, when given); none when absent.
    const UvAnim* find(const char* model, int flag, const char* texture) const;
    const TtiRecord* find_record(const char* model) const;
    // An entry of a record by texture name; a record of one entry answers
    // it for selector 0 or 1.
    const UvAnim* find_in_record(const TtiRecord* record, int selector, const char* texture) const;
    const UvAnim* entry(int32_t number) const;
    const TtiRecord* record(int32_t number) const;
    int32_t entry_count() const { return static_cast<int32_t>(entries.size()); }
    int32_t record_count() const { return static_cast<int32_t>(records.size()); }

    // "WRAP" 1 … "MIRRORONCE" 5; anything else 1.
    static uint32_t address_of(const char* name);

    std::vector<std::unique_ptr<TtiRecord>> records;
    std::vector<std::unique_ptr<UvAnim>> entries;
    std::vector<int32_t> entry_index;  // entry numbers by (model, texture)
    std::vector<int32_t> record_index; // record numbers by model

private:
    void read_folder(const std::string& path, int depth);
    bool entry_less(int32_t a, int32_t b) const;
};

extern TexTranRes tex_tran_res;
