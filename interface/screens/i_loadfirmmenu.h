// Menu 43, the firm load screen, and what it shares with the save screen
// (menu 42): the saved firm files of the firm-file library, one row each,
// a selection, a delete button and the screen's own popup. The load screen
// lists only the files of the firm's own type and always asks before a
// file replaces the firm's fit-out. Neither stops the game.
#pragma once

#include "screens/i_filelistscreen.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class FirmFile;
class FirmFileScreen;

// The five column texts of a saved firm's row.
struct FirmRowTexts
{
    static constexpr size_t size = 160;
    char type[size] = {};
    char file[size] = {};
    char name[size] = {};
    char time[size] = {};
    char description[size] = {};
};

// Fills the texts of one firm file; a firm type outside the table gives an
// empty code.
void firm_row_texts(const FirmFile& file, FirmRowTexts& out);

// One row: the button and the five columns under it.
class FirmFileRecord : public FileListRecord
{
public:
    bool save_row = false;
    FirmFileScreen* owner = nullptr;
    uint32_t type_text = 0, file_text = 0, name_text = 0, time_text = 0;
    uint32_t description_text = 0;

    FirmFileRecord(const char* row_name, bool save) : FileListRecord(row_name), save_row(save) {}
    ~FirmFileRecord() override;

    bool create(uint32_t parent) override;
    void release() override;
    void tick(void* context) override;

    int32_t entry() const override;
    FileListScreen* screen() const override;
};

// selected is a library number.
class FirmFileScreen : public FileListScreen
{
public:
    int32_t firm = 0; // the firm the opener gave

    ~FirmFileScreen() override;

    void release() override;
    void show() override;
    void hide() override;
    // The library number of row n (from 0), 0 for none.
    virtual int32_t entry_at(int32_t n) const = 0;
    // The rows made again; every change of the list clears the selection.
    virtual void refresh_list() = 0;
    bool valid_selection() const override;
    bool firm_exists() const;
    void ask(uint8_t what, const char* key);

protected:
    bool create_screen(uint32_t parent, const char* screen, const char* act, const char* make_new,
                       RowFactory factory);
};

class LoadFirmMenu : public FirmFileScreen
{
public:
    std::vector<int32_t> matching; // the files of the firm's type, in library order

    LoadFirmMenu();
    ~LoadFirmMenu() override;

    bool create(uint32_t parent) override;
    void release() override;
    void process() override;
    int32_t entry_at(int32_t n) const override;
    void refresh_list() override;
    // Reads the selected file into the firm and tells the player how it
    // went.
    void load_selected();

    static ListRecord* make_row(Menu& list);
};
