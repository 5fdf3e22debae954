#include "enfx/ScriptTokenizer.h"

int32_t ScriptTokenizer::tokenize(const char*)
{
    return 0;
}

const char* ScriptTokenizer::store(const char* text, int32_t length)
{
    return strings_.store(text, length);
}

void ScriptTokenizer::clear_tokens()
{
    strings_.reuse();
}

EventScriptTokenizer::EventScriptTokenizer() : tokens_(sizeof(EventSystemToken), 30, 0) {}

int32_t EventScriptTokenizer::add_token(const char*, int32_t)
{
    return 0;
}

void EventScriptTokenizer::clear_tokens()
{
    ScriptTokenizer::clear_tokens();
}

int32_t EventScriptTokenizer::classify(char*, bool& bad)
{
    bad = false;
    return kind_other;
}

const EventSystemToken* EventScriptTokenizer::token(int32_t n) const
{
    return static_cast<const EventSystemToken*>(tokens_.element(n));
}

void EventScriptTokenizer::set_cursor(int32_t) {}

bool EventScriptTokenizer::read_int(int32_t&)
{
    return false;
}

bool EventScriptTokenizer::read_float(float&)
{
    return false;
}

const EventSystemToken* EventScriptTokenizer::read_vector(D3DVECTOR&)
{
    return nullptr;
}

const EventSystemToken* EventScriptTokenizer::peek()
{
    return nullptr;
}

const EventSystemToken* EventScriptTokenizer::next()
{
    return nullptr;
}

void EventScriptTokenizer::clear_error()
{
    error_ = nullptr;
    bad_token_ = nullptr;
}

bool EventScriptTokenizer::fail(const char*)
{
    return false;
}

bool EventScriptTokenizer::advance()
{
    return false;
}

void EventScriptTokenizer::skip_line_breaks() {}

bool EventScriptTokenizer::read_component(float&)
{
    return false;
}
