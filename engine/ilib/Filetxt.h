// A text file held in memory with the end mark 0x1A behind it, cut into
// tokens, lines and multi-line texts in place. Separators are blank, tab,
// ",", ":" and "="; only a carriage return ends a line (a line feed right
// after it belongs to it; a lone line feed is an ordinary character), since
// the data files are CRLF. A 0x1A inside the file also ends the text. There
// are no quotes and no comments. Nothing ever moves past the end mark.
#pragma once

#include "ilib/File.h"

#include <cstdint>

class Filetxt
{
public:
    static constexpr char end_mark = 0x1A;
    static constexpr int token_size = 256;

    File file;
    char* cursor = nullptr;
    char* text = nullptr; // Mem block: the bytes, then the end mark
    char token_text[token_size + 1] = {};
    int32_t length = 0; // bytes before the end mark

    Filetxt() = default;
    ~Filetxt() { free(); }
    Filetxt(const Filetxt&) = delete;
    Filetxt& operator=(const Filetxt&) = delete;

    // Reads a whole file; a missing file is fatal. 1 on success.
    int open(const char* name);
    // Takes n bytes from the file's present position (its block mode applies).
    int open_from_file(File* source, int32_t n);
    // Takes a copy of n bytes.
    int open_memory(const void* buffer, int32_t n);
    void free();

    void rewind() { cursor = text; }

    // To the start of the next line, past its leading separators; null at
    // the end mark.
    char* next_line();
    // The next character that is not a line end; 0 at the end mark.
    char next_char(int consume);
    // The next token (at most 256 characters kept), or null; consume 0 only
    // looks ahead. The result lives until the next token operation.
    const char* token(int consume);
    // The rest of the line as one token, separators included, or null.
    const char* line_token(int consume);
    double token_float();
    bool peek_token(const char** out);
    bool has_token();
    bool skip_token();
    // Consumes the next token when it equals word without regard to case.
    bool expect(const char* word);
    // Just after the next occurrence of the text and its separators; null
    // when there is none.
    char* seek_text(const char* find);
    // Copies the rest of the line, at most n characters (buffer of n + 1),
    // and goes to the next line, whose start it returns.
    char* read_line(char* buffer, int32_t n);
    // Copies a text that may run over several lines up to "~", at most n - 1
    // characters; a line end becomes a blank, code 11 a line feed. Returns
    // the characters stored plus 1.
    int32_t read_text_line(char* buffer, int32_t n);
    // Line feeds between text + *offset and the cursor; *offset moves on.
    int32_t count_lines(int32_t* offset);

private:
    int take(char* bytes, int32_t n);
    const char* cut_token(int consume, bool whole_line);
    void skip_separators();
};
