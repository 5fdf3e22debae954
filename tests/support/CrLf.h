// Texts with the CR LF line ends the game's data files are written with.
#pragma once

#include <initializer_list>
#include <string>

// Every LF of the text after a CR.
inline std::string crlf(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// The lines joined, each ended by CR LF.
inline std::string crlf(std::initializer_list<const char*> lines)
{
    std::string s;
    for (const char* l : lines)
        s += std::string(l) + "\r\n";
    return s;
}
