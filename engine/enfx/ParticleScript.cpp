#include "enfx/ParticleScript.h"

ParticleScript particle_script;

ParticleScript::ParticleScript() : tokens_(sizeof(EventSystemToken), 300, 2000) {}

int32_t ParticleScript::add_token(const char*, int32_t)
{
    return 0;
}

void ParticleScript::clear_tokens()
{
    tokens_.clear(0);
    ScriptTokenizer::clear_tokens();
}

int32_t ParticleScript::classify(const char*)
{
    return kind_other;
}

const EventSystemToken* ParticleScript::token(int32_t n) const
{
    return static_cast<const EventSystemToken*>(tokens_.element(n));
}

void ParticleScript::set_cursor(int32_t) {}

int32_t ParticleScript::current_kind() const
{
    const EventSystemToken* t = current();
    return t ? t->kind : 0;
}

bool ParticleScript::advance()
{
    return false;
}

bool ParticleScript::fail(const char*)
{
    failed_ = true;
    return false;
}

bool ParticleScript::fail_unexpected(const char*, const char*)
{
    failed_ = true;
    return false;
}

void ParticleScript::clear_error()
{
    failed_ = false;
    error_[0] = 0;
}

bool ParticleScript::read_range(FloatRange&)
{
    return false;
}

bool ParticleScript::read_vector_range(VectorRange&)
{
    return false;
}

bool ParticleScript::read_color_range(ColorRange&)
{
    return false;
}

bool ParticleScript::read_time(FloatRange&, uint8_t&, float)
{
    return false;
}

bool ParticleScript::read_color_op(int32_t&)
{
    return false;
}

bool ParticleScript::read_alpha_op(int32_t&)
{
    return false;
}

bool ParticleScript::read_number(float&, const char*)
{
    return false;
}

bool ParticleScript::expect(int32_t, const char*)
{
    return false;
}
