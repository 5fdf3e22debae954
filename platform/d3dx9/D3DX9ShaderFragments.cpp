// Vertex-shader fragments: the gatherer that checks fragment sources and
// packs them into a buffer, and the linker that lays chosen fragments out
// into one program (inputs by usage, link-wide temporaries by live range,
// named constants in order of first use).
#include "d3d9/Counted.h"
#include "d3d9/ShaderTokens.h"
#include "d3dx9/D3DX9Shader.h"
#include "d3dx9/D3DX9ShaderText.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

using namespace d3dxsh;
using namespace d3d9sh;

namespace {

// A packed buffer starts with three tokens: this value, the total token count (header included)
// and the fragment count. For each fragment a byte length follows, then its source text padded to
// whole tokens. pack writes this form and unpack reads it, so both must change together.
constexpr uint32_t fragments_magic = 0x47415246u; // "FRAG"
// Bounds the total that unpack accepts: 2^24 tokens of 4 bytes, or 64 MiB.
constexpr uint32_t max_buffer_tokens = 1u << 24;
// Bodies are checked against this version when gathered or unpacked, whatever profile they are
// linked for later. GetFragmentDesc reports it for each fragment.
constexpr uint32_t fragment_target = version_token(Stage::vertex, 2, 0);

struct FragInput
{
    std::string name;
    // Also the index into the usages table of fragment_text, so parse_usage and that table must
    // agree on the numbering.
    uint32_t usage = 0;
    uint32_t index = 0;
};

struct FragConst
{
    // The type as written in the source, kept beside the parsed declaration so that fragment_text
    // can write the line back in a form parse_const reads.
    std::string type_word;
    ConstDecl decl;
};

struct FragDef
{
    std::string name;
    std::string values; // "x, y, z, w" as written
};

// A fragment stays as text, not tokens, because its names get real registers only in
// FragmentLinker::link, and those differ with the other fragments in the list.
struct Fragment
{
    std::string name;
    std::vector<FragInput> inputs;
    std::vector<std::string> outputs;
    // Names are shared across a link: two fragments that both declare "temp n" use the same
    // register, which is how one hands a value to the next.
    std::vector<std::string> temps;
    std::vector<FragConst> consts;
    std::vector<FragDef> defs;
    std::vector<SourceLine> body;
};

bool valid_name(std::string_view s)
{
    // The emptiness test must come first because s[0] is read after it. The casts matter too: the
    // cctype functions are undefined for negative char values.
    if (s.empty() || s.size() > 127 ||
        !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_'))
        return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_'))
            return false;
    return true;
}

bool output_register(std::string_view s)
{
    static constexpr std::string_view outs[] = {"oPos", "oFog", "oPts", "oD0", "oD1", "oT0", "oT1",
                                                "oT2",  "oT3",  "oT4",  "oT5", "oT6", "oT7"};
    // Case is ignored here, unlike the names a fragment declares, which are compared exactly.
    for (std::string_view o : outs)
        if (equal_nocase(o, s))
            return true;
    return false;
}

// A resolver over one fragment's names, with the registers given.
struct Layout
{
    std::vector<std::pair<std::string, Resolved>> names;
    bool find(std::string_view name, Resolved& out) const
    {
        // The first match wins. parse_fragments refuses a name declared twice in one fragment, so
        // a layout built from its result has no competing entries.
        for (const auto& [n, r] : names)
            if (n == name) {
                out = r;
                return true;
            }
        return false;
    }
};

RegType const_register_type(D3DXREGISTER_SET set)
{
    // Anything but bool and int falls through to the float file. Samplers don't get here, as
    // parse_fragments turns them away.
    return set == D3DXRS_BOOL ? reg_constbool : set == D3DXRS_INT4 ? reg_constint : reg_const;
}

// Parses fragments from preprocessed lines; messages go to errors.
bool parse_fragments(const std::vector<SourceLine>& lines, std::vector<Fragment>& out,
                     std::string& errors)
{
    bool ok = true;
    // Recording an error doesn't stop the parse, so one run can report several bad lines. The
    // caller must look at the return value, since out may hold fragments even on failure.
    auto error = [&](const SourceLine& at, const std::string& msg) {
        errors += where(at, msg);
        ok = false;
    };
    Fragment cur;
    enum class State
    {
        outside,
        header,
        code
    } state = State::outside;
    // Points into lines, which stays unchanged during the loop, so the message about a missing
    // "end" can name the line that opened the fragment.
    const SourceLine* started = nullptr;
    // Inputs, temporaries, constants and literals share one name space, because a body refers to
    // them all by bare name through a single Layout.
    auto declared = [&cur](std::string_view name) {
        for (const auto& i : cur.inputs)
            if (i.name == name)
                return true;
        for (const auto& t : cur.temps)
            if (t == name)
                return true;
        for (const auto& c : cur.consts)
            if (c.decl.name == name)
                return true;
        for (const auto& d : cur.defs)
            if (d.name == name)
                return true;
        return false;
    };
    for (const SourceLine& line : lines) {
        std::string_view rest;
        std::string_view word = first_word(line.text, &rest);
        if (state == State::code) {
            // Only a bare "end" closes the body. Every other line, including "end" followed by
            // more words, is stored unread and left for check_body to judge.
            if (word == "end" && rest.empty()) {
                out.push_back(std::move(cur));
                cur = Fragment();
                state = State::outside;
            } else {
                cur.body.push_back(line);
            }
            continue;
        }
        if (state == State::outside) {
            if (word != "fragment") {
                error(line, "expected \"fragment <name>\"");
                continue;
            }
            std::string_view extra;
            std::string_view name = first_word(rest, &extra);
            // A bad name is reported but the fragment is still opened; otherwise each of its lines
            // would be reported again as standing outside a fragment.
            if (!valid_name(name) || !extra.empty())
                error(line, "bad fragment name");
            cur = Fragment();
            cur.name = std::string(name);
            started = &line;
            state = State::header;
            continue;
        }
        // "code" followed by other words doesn't match and ends in the "unexpected" error below,
        // with the parser still in the header.
        if (word == "code" && rest.empty()) {
            state = State::code;
        } else if (word == "in") {
            std::string_view extra;
            std::string_view name = first_word(rest, &extra);
            std::string_view usage_word = first_word(extra, &extra);
            FragInput in;
            in.name = std::string(name);
            // For "in pos position0" the name is "pos", the usage word "position0", and nothing
            // may be left over. The name is tested for a duplicate only once the line has the
            // right form.
            if (!valid_name(name) || !extra.empty() || !parse_usage(usage_word, in.usage, in.index))
                error(line, "expected \"in <name> <usage><index>\"");
            else if (declared(name))
                error(line, "\"" + in.name + "\" declared twice");
            else
                cur.inputs.push_back(std::move(in));
        } else if (word == "out") {
            while (!rest.empty()) {
                std::string_view reg = first_word(rest, &rest);
                if (!output_register(reg))
                    error(line, "\"" + std::string(reg) + "\" is no output register");
                else
                    cur.outputs.emplace_back(reg);
            }
        } else if (word == "temp") {
            if (rest.empty())
                error(line, "temp without a name");
            while (!rest.empty()) {
                std::string_view name = first_word(rest, &rest);
                if (!valid_name(name))
                    error(line, "bad temporary name \"" + std::string(name) + "\"");
                else if (declared(name))
                    error(line, "\"" + std::string(name) + "\" declared twice");
                else
                    cur.temps.emplace_back(name);
            }
        } else if (word == "const") {
            FragConst c;
            std::string msg;
            c.type_word = std::string(first_word(rest, nullptr));
            if (!parse_const(rest, c.decl, nullptr, msg))
                error(line, msg);
            else if (c.decl.set == D3DXRS_SAMPLER)
                error(line, "no samplers in a vertex fragment");
            else if (declared(c.decl.name))
                error(line, "\"" + c.decl.name + "\" declared twice");
            else
                cur.consts.push_back(std::move(c));
        } else if (word == "def") {
            std::string_view values;
            std::string_view name = first_word(rest, &values);
            // The comma after the name is optional: "def one, 1, 1, 1, 1" and "def one 1, 1, 1, 1"
            // give the same result. A lone "," leaves an empty name, which valid_name refuses.
            if (!name.empty() && name.back() == ',')
                name.remove_suffix(1);
            if (!valid_name(name) || values.empty())
                error(line, "expected \"def <name> x, y, z, w\"");
            else if (declared(name))
                error(line, "\"" + std::string(name) + "\" declared twice");
            else
                cur.defs.push_back({std::string(name), std::string(values)});
        } else {
            error(line,
                  "unexpected \"" + std::string(word) + "\" in fragment \"" + cur.name + "\"");
        }
    }
    // The source ended inside a header or body. The unfinished fragment was not added to out,
    // since only "end" does that.
    if (state != State::outside)
        error(started ? *started : lines.back(), "fragment \"" + cur.name + "\" without end");
    return ok;
}

// A layout with placeholder registers, for checking a body on its own.
Layout trial_layout(const Fragment& f)
{
    Layout l;
    // The modulo keeps placeholders inside the register file: a 17th input gets v0 again and a
    // 13th temporary r0. Sharing does no harm because the tokens are thrown away; the real limits
    // are applied in link.
    uint32_t v = 0, r = 0;
    for (const auto& in : f.inputs)
        l.names.push_back({in.name, {reg_input, v++ % 16, 1}});
    for (const auto& t : f.temps)
        l.names.push_back({t, {reg_temp, r++ % 12, 1}});
    // All constants start at register 0 but keep their own count, so the resolver still sees how
    // many registers each one spans.
    for (const auto& c : f.consts)
        l.names.push_back({c.decl.name, {const_register_type(c.decl.set), 0, c.decl.count}});
    for (const auto& d : f.defs)
        l.names.push_back({d.name, {reg_const, 0, 1}});
    return l;
}

// Assembles each line on its own only to collect messages. Rules that concern the whole program
// are left to validate_shader, which link runs on the finished stream.
bool check_body(const Fragment& f, std::string& errors)
{
    const Layout l = trial_layout(f);
    const Resolver resolve = [&l](std::string_view n, Resolved& out) { return l.find(n, out); };
    AsmOptions opt;
    opt.version = fragment_target;
    // The body is assembled with plain registers switched off and works through the resolver; the
    // def check below switches them on.
    opt.plain_registers = false;
    bool ok = true;
    std::vector<uint32_t> scratch;
    for (const SourceLine& line : f.body) {
        std::string msg;
        if (!assemble_line(line.text, opt, resolve, scratch, msg)) {
            errors += where(line, msg);
            ok = false;
        }
    }
    AsmOptions literal = opt;
    literal.plain_registers = true;
    for (const FragDef& d : f.defs) {
        std::string msg;
        if (!assemble_line("def c0, " + d.values, literal, nullptr, scratch, msg)) {
            errors += f.name + ": def " + d.name + ": " + msg + "\n";
            ok = false;
        }
    }
    return ok;
}

// Writes source that parse_fragments can read back, which is what makes pack and unpack a round
// trip. A new kind of declaration must be added here as well as in the parser, or it is lost in
// the buffer.
std::string fragment_text(const Fragment& f)
{
    std::string s = "fragment " + f.name + "\n";
    // The order is that of the D3DDECLUSAGE values, from position (0) to sample (13), because
    // in.usage indexes it directly.
    static const char* const usages[] = {
        "position", "blendweight", "blendindices", "normal", "psize", "texcoord", "tangent",
        "binormal", "tessfactor",  "positiont",    "color",  "fog",   "depth",    "sample"};
    for (const auto& in : f.inputs)
        s += "in " + in.name + " " + usages[in.usage] + std::to_string(in.index) + "\n";
    for (const auto& o : f.outputs)
        s += "out " + o + "\n";
    for (const auto& t : f.temps)
        s += "temp " + t + "\n";
    for (const auto& c : f.consts) {
        s += "const " + c.type_word + " " + c.decl.name;
        // Writes the element count from the declaration, not decl.count, which is the number of
        // registers link reserves.
        if (c.decl.array)
            s += "[" + std::to_string(c.decl.elements) + "]";
        s += "\n";
    }
    for (const auto& d : f.defs)
        s += "def " + d.name + " " + d.values + "\n";
    s += "code\n";
    for (const auto& line : f.body)
        s += line.text + "\n";
    s += "end\n";
    return s;
}

std::vector<uint32_t> pack(const std::vector<const Fragment*>& frags)
{
    // The zero is a place for the total, which is known only after the last fragment is written.
    // An empty list gives just the header, with a total of 3, and unpack accepts that.
    std::vector<uint32_t> out{fragments_magic, 0, static_cast<uint32_t>(frags.size())};
    for (const Fragment* f : frags) {
        std::string text = fragment_text(*f);
        // The length is stored before padding so the reader can leave the zero bytes out: 10 bytes
        // of text are padded to 12 and take 3 tokens, but the stored length is 10.
        out.push_back(static_cast<uint32_t>(text.size()));
        text.resize((text.size() + 3) / 4 * 4, '\0');
        const size_t at = out.size();
        // Grow first and take data() afterwards, since the resize may move the storage.
        out.resize(at + text.size() / 4);
        std::memcpy(out.data() + at, text.data(), text.size());
    }
    out[1] = static_cast<uint32_t>(out.size());
    return out;
}

// Reads a packed buffer back; false (nothing out) when it is not sound.
bool unpack(const uint32_t* data, std::vector<Fragment>& out)
{
    // No buffer length is passed in, so the caller must hand over at least the three header tokens
    // and as many tokens as the header states.
    if (!data || data[0] != fragments_magic)
        return false;
    const uint32_t total = data[1];
    if (total < 3 || total > max_buffer_tokens)
        return false;
    const uint32_t count = data[2];
    size_t pos = 3;
    std::vector<Fragment> frags;
    for (uint32_t i = 0; i < count; ++i) {
        // Keeps pos at or below total after the increment below, so the unsigned total - pos that
        // follows can't wrap round.
        if (pos >= total)
            return false;
        const uint32_t bytes = data[pos++];
        const size_t words = (size_t(bytes) + 3) / 4;
        if (words > total - pos)
            return false;
        std::string text(reinterpret_cast<const char*>(data + pos), bytes);
        pos += words;
        std::vector<SourceLine> lines;
        std::string errors;
        // No macros or include handler are given: the text was written from lines that had already
        // been preprocessed.
        if (!preprocess(text, "fragments", nullptr, nullptr, lines, errors))
            return false;
        std::vector<Fragment> one;
        // Each record must hold exactly one fragment, and its body must assemble again. Two
        // records with the same name are allowed here; AddFragments lets the later one win.
        if (!parse_fragments(lines, one, errors) || one.size() != 1 || !check_body(one[0], errors))
            return false;
        frags.push_back(std::move(one[0]));
    }
    // out is assigned only after every record has passed, so a failure halfway leaves it as it
    // was.
    out = std::move(frags);
    return true;
}

// Owns a list of fragments and links any selection of them. The device is optional: without one
// LinkShader still works, while LinkVertexShader and GetDevice return an error.
class FragmentLinker final : public Counted<ID3DXFragmentLinker>
{
public:
    explicit FragmentLinker(IDirect3DDevice9* device) : device_(device)
    {
        // The linker holds its own reference to the device for its whole life; the destructor
        // gives it back.
        if (device_)
            device_->AddRef();
    }
    ~FragmentLinker() override
    {
        if (device_)
            device_->Release();
    }

    HRESULT QueryInterface(const IID& iid, void** out) override
    {
        if (!out)
            return D3DERR_INVALIDCALL;
        if (iid == IID_IUnknown || iid == IID_ID3DXFragmentLinker) {
            AddRef();
            *out = static_cast<ID3DXFragmentLinker*>(this);
            return D3D_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT GetDevice(IDirect3DDevice9** out) override
    {
        if (!out)
            return D3DERR_INVALIDCALL;
        *out = device_;
        // The caller receives a reference of its own. Without a device, *out is null and the call
        // fails.
        if (device_)
            device_->AddRef();
        return device_ ? D3D_OK : D3DERR_INVALIDCALL;
    }
    uint32_t GetNumberOfFragments() override { return static_cast<uint32_t>(frags_.size()); }
    D3DXHANDLE GetFragmentHandleByIndex(uint32_t index) override
    {
        return index < frags_.size() ? handle(frags_[index].get()) : nullptr;
    }
    D3DXHANDLE GetFragmentHandleByName(const char* name) override
    {
        if (!name)
            return nullptr;
        for (auto& f : frags_)
            if (f->name == name)
                return handle(f.get());
        return nullptr;
    }
    HRESULT GetFragmentDesc(D3DXHANDLE fragment, D3DXFRAGMENT_DESC* desc) override
    {
        const Fragment* f = find(fragment);
        if (!f || !desc)
            return D3DERR_INVALIDCALL;
        // Points into the stored fragment, so it holds only while the linker lives and until
        // AddFragments replaces a fragment of that name.
        desc->Name = f->name.c_str();
        desc->Target = fragment_target;
        return D3D_OK;
    }
    HRESULT AddFragments(const uint32_t* fragments) override
    {
        std::vector<Fragment> add;
        // The whole buffer is unpacked before the list is touched, so a bad one adds nothing.
        if (!unpack(fragments, add))
            return D3DERR_INVALIDCALL;
        for (Fragment& f : add) {
            auto same = std::find_if(frags_.begin(), frags_.end(),
                                     [&f](const auto& o) { return o->name == f.name; });
            if (same != frags_.end())
                **same = std::move(f); // the handle stays valid
            else
                frags_.push_back(std::make_unique<Fragment>(std::move(f)));
        }
        return D3D_OK;
    }
    HRESULT GetAllFragments(ID3DXBuffer** out) override
    {
        std::vector<const Fragment*> all;
        for (auto& f : frags_)
            all.push_back(f.get());
        return give(pack(all), out);
    }
    HRESULT GetFragment(D3DXHANDLE fragment, ID3DXBuffer** out) override
    {
        const Fragment* f = find(fragment);
        if (!f) {
            if (out)
                *out = nullptr;
            return D3DERR_INVALIDCALL;
        }
        return give(pack({f}), out);
    }
    HRESULT LinkShader(const char* profile, uint32_t flags, const D3DXHANDLE* fragments,
                       uint32_t count, ID3DXBuffer** shader, ID3DXBuffer** errors) override;
    // Links to a temporary token buffer and creates the shader from it. The early returns for a
    // null shader pointer or a missing device leave errors unwritten.
    HRESULT LinkVertexShader(const char* profile, uint32_t flags, const D3DXHANDLE* fragments,
                             uint32_t count, IDirect3DVertexShader9** shader,
                             ID3DXBuffer** errors) override
    {
        if (!shader)
            return D3DERR_INVALIDCALL;
        *shader = nullptr;
        if (!device_)
            return D3DERR_INVALIDCALL;
        ID3DXBuffer* tokens = nullptr;
        HRESULT hr = LinkShader(profile, flags, fragments, count, &tokens, errors);
        if (hr != D3D_OK)
            return hr;
        hr = device_->CreateVertexShader(static_cast<const uint32_t*>(tokens->GetBufferPointer()),
                                         shader);
        // Released whether or not the device accepted the program, since LinkShader handed the
        // reference to this method.
        tokens->Release();
        return hr;
    }
    // Nothing is kept between links; link works everything out afresh from frags_.
    HRESULT ClearCache() override { return D3D_OK; }

private:
    // A handle is the fragment's address in disguise. find only compares it with the addresses in
    // the list and doesn't dereference it, so an unknown handle yields null.
    static D3DXHANDLE handle(const Fragment* f) { return reinterpret_cast<const char*>(f); }
    const Fragment* find(D3DXHANDLE h) const
    {
        for (auto& f : frags_)
            if (handle(f.get()) == h)
                return f.get();
        return nullptr;
    }
    static HRESULT give(const std::vector<uint32_t>& tokens, ID3DXBuffer** out)
    {
        if (!out)
            return D3DERR_INVALIDCALL;
        *out = make_buffer(tokens.data(), tokens.size() * 4);
        return *out ? D3D_OK : E_OUTOFMEMORY;
    }
    bool link(uint32_t version, const std::vector<const Fragment*>& list,
              std::vector<uint32_t>& tokens, std::string& errors) const;

    IDirect3DDevice9* device_;
    // Fragments sit behind pointers so their addresses, and thus the handles, survive growth of
    // the vector. Storing them by value would break handles on the next AddFragments.
    std::vector<std::unique_ptr<Fragment>> frags_;
};

// Gives registers to inputs, temporaries, constants and literals in that order, recording them in
// one Layout per list entry, and only then writes the stream. Failures in allocation return at
// once; assembly errors are gathered first.
bool FragmentLinker::link(uint32_t version, const std::vector<const Fragment*>& list,
                          std::vector<uint32_t>& tokens, std::string& errors) const
{
    const RegisterLimits lim = register_limits(version);
    uint32_t float_limit = lim.floats;
    if (device_) {
        D3DCAPS9 caps{};
        // The device can only lower the profile's limit, never raise it. A failed query or a
        // reported zero leaves the profile's value in force.
        if (device_->GetDeviceCaps(&caps) == D3D_OK && caps.MaxVertexShaderConst != 0)
            float_limit = std::min(float_limit, caps.MaxVertexShaderConst);
    }
    const size_t n = list.size();

    // Inputs: one register a usage, in order of first use.
    std::vector<std::pair<uint32_t, uint32_t>> usages;
    std::vector<Layout> layouts(n);
    for (size_t i = 0; i < n; ++i)
        for (const FragInput& in : list[i]->inputs) {
            // Inputs merge by usage and index, not by name. If one fragment has "in pos position0"
            // and the next "in p position0" and "in nrm normal0", both pos and p become v0 and nrm
            // becomes v1.
            const std::pair<uint32_t, uint32_t> key{in.usage, in.index};
            auto it = std::find(usages.begin(), usages.end(), key);
            if (it == usages.end()) {
                if (usages.size() >= lim.inputs) {
                    errors += "link: more than " + std::to_string(lim.inputs) + " inputs\n";
                    return false;
                }
                usages.push_back(key);
                // push_back may have moved the storage, so the old end iterator can't be reused.
                it = usages.end() - 1;
            }
            layouts[i].names.push_back(
                {in.name, {reg_input, static_cast<uint32_t>(it - usages.begin()), 1}});
        }

    // Temporaries: live from the first fragment naming them to the last.
    struct Live
    {
        std::string name;
        size_t first, last;
        uint32_t reg = 0;
    };
    std::vector<Live> temps;
    for (size_t i = 0; i < n; ++i)
        for (const std::string& t : list[i]->temps) {
            auto it = std::find_if(temps.begin(), temps.end(),
                                   [&t](const Live& l) { return l.name == t; });
            if (it == temps.end())
                temps.push_back({t, i, i});
            else
                it->last = i;
        }
    std::vector<int> owner(lim.temps, -1); // index into temps, -1 free
    for (size_t i = 0; i < n; ++i) {
        // Registers are freed before new ones are handed out, and only if the last use lies in an
        // earlier fragment. With a live in fragments 0 to 1, b in 1 and c in 2: a gets r0, b gets
        // r1 because a is still live, and c gets r0 again.
        for (uint32_t r = 0; r < lim.temps; ++r)
            if (owner[r] >= 0 && temps[size_t(owner[r])].last < i)
                owner[r] = -1;
        for (size_t k = 0; k < temps.size(); ++k) {
            if (temps[k].first != i)
                continue;
            uint32_t r = 0;
            while (r < lim.temps && owner[r] >= 0)
                ++r;
            if (r == lim.temps) {
                errors += "link: more than " + std::to_string(lim.temps) +
                          " temporaries live at fragment \"" + list[i]->name + "\"\n";
                return false;
            }
            owner[r] = static_cast<int>(k);
            temps[k].reg = r;
        }
    }
    for (size_t i = 0; i < n; ++i)
        for (const std::string& t : list[i]->temps)
            for (const Live& l : temps)
                if (l.name == t)
                    layouts[i].names.push_back({t, {reg_temp, l.reg, 1}});

    // Named constants, then literal ones.
    std::vector<ConstDecl> consts;
    for (size_t i = 0; i < n; ++i)
        for (const FragConst& c : list[i]->consts) {
            auto it = std::find_if(consts.begin(), consts.end(),
                                   [&c](const ConstDecl& o) { return o.name == c.decl.name; });
            // A constant named by several fragments is one constant. The declaration with the most
            // registers replaces the others but keeps the place of first use: counts of 2 and then
            // 4 reserve 4 registers.
            if (it == consts.end()) {
                consts.push_back(c.decl);
            } else if (it->set != c.decl.set) {
                errors += "link: constant \"" + c.decl.name + "\" declared with two kinds\n";
                return false;
            } else if (c.decl.count > it->count) {
                *it = c.decl;
            }
        }
    uint32_t next[3] = {0, 0, 0}; // by register set: bool, int, float
    const uint32_t limits[3] = {lim.bools, lim.ints, float_limit};
    for (ConstDecl& c : consts) {
        uint32_t& at = next[c.set];
        // Compares with the room left instead of adding, so a huge count can't overflow the sum.
        // With a limit of 256 and 250 in use, a count of 6 fits and 7 doesn't.
        if (c.count > limits[c.set] - std::min(at, limits[c.set])) {
            errors += "link: constant \"" + c.name + "\" does not fit the register file\n";
            return false;
        }
        c.reg = at;
        at += c.count;
    }
    struct Literal
    {
        std::string name, values;
        uint32_t reg;
    };
    std::vector<Literal> literals;
    for (size_t i = 0; i < n; ++i)
        for (const FragDef& d : list[i]->defs) {
            auto it = std::find_if(literals.begin(), literals.end(),
                                   [&d](const Literal& l) { return l.name == d.name; });
            if (it != literals.end()) {
                // Values are compared as text, not as numbers: "1, 0, 0, 1" and "1.0, 0, 0, 1"
                // under one name count as a conflict.
                if (it->values != d.values) {
                    errors += "link: literal \"" + d.name + "\" defined with two values\n";
                    return false;
                }
                continue;
            }
            if (next[D3DXRS_FLOAT4] >= float_limit) {
                errors += "link: literal \"" + d.name + "\" does not fit the register file\n";
                return false;
            }
            // Literals continue the float counter after the named constants, so the two can't
            // overlap. They stay out of consts and therefore out of the constant table.
            literals.push_back({d.name, d.values, next[D3DXRS_FLOAT4]++});
        }
    for (size_t i = 0; i < n; ++i) {
        // A layout gets only the names its own fragment declares, so one name may mean different
        // things in two fragments. The count is the fragment's own, even where a larger
        // declaration decided the space reserved.
        for (const FragConst& c : list[i]->consts)
            for (const ConstDecl& d : consts)
                if (d.name == c.decl.name)
                    layouts[i].names.push_back(
                        {d.name, {const_register_type(d.set), d.reg, c.decl.count}});
        for (const FragDef& d : list[i]->defs)
            for (const Literal& l : literals)
                if (l.name == d.name)
                    layouts[i].names.push_back({d.name, {reg_const, l.reg, 1}});
    }

    // The stream.
    const bool v11 = version_bit(version) == ver_vs11;
    // The stream runs: version, constant table, input declarations, literal definitions, bodies in
    // list order, end token.
    tokens.assign(1, version);
    const std::vector<uint32_t> ctab = build_ctab(consts, version);
    tokens.insert(tokens.end(), ctab.begin(), ctab.end());
    for (size_t k = 0; k < usages.size(); ++k) {
        // Shader model 1 instruction tokens carry no length, so it is 0 there; from 2.0 on it
        // counts the two tokens that follow.
        tokens.push_back(instruction_token(op_dcl, v11 ? 0 : 2));
        tokens.push_back(dcl_usage_token(usages[k].first, usages[k].second));
        // The position in usages is the register number already given to the layouts, so this list
        // must not be reordered in between.
        tokens.push_back(dst_token(reg_input, static_cast<uint32_t>(k)));
    }
    AsmOptions opt;
    opt.version = version;
    opt.plain_registers = false;
    // vs_1_1 has no mova instruction and loads the address register with mov.
    opt.mova_to_mov = v11;
    bool ok = true;
    AsmOptions literal = opt;
    literal.plain_registers = true;
    for (const Literal& l : literals) {
        std::string msg;
        if (!assemble_line("def c" + std::to_string(l.reg) + ", " + l.values, literal, nullptr,
                           tokens, msg)) {
            errors += "link: literal \"" + l.name + "\": " + msg + "\n";
            ok = false;
        }
    }
    for (size_t i = 0; i < n; ++i) {
        const Layout& l = layouts[i];
        const Resolver resolve = [&l](std::string_view name, Resolved& out) {
            return l.find(name, out);
        };
        for (const SourceLine& line : list[i]->body) {
            std::string msg;
            if (!assemble_line(line.text, opt, resolve, tokens, msg)) {
                // Quotes the text of the line, as this is often the first time it meets the chosen
                // profile: a body that passed the 2.0 check may still fail for vs_1_1.
                errors +=
                    "link: fragment \"" + list[i]->name + "\": " + line.text + ": " + msg + "\n";
                ok = false;
            }
        }
    }
    tokens.push_back(end_token);
    // After a failed line the stream is incomplete, and validating it would only add misleading
    // messages.
    if (!ok)
        return false;
    std::string msg;
    if (!validate_shader(tokens.data(), tokens.size(), &msg)) {
        errors += "link: the linked program is refused: " + msg + "\n";
        return false;
    }
    return true;
}

HRESULT FragmentLinker::LinkShader(const char* profile, uint32_t, const D3DXHANDLE* fragments,
                                   uint32_t count, ID3DXBuffer** shader, ID3DXBuffer** errors)
{
    // Both outputs are cleared before any check, so a failing call doesn't leave old pointers
    // behind.
    if (shader)
        *shader = nullptr;
    if (errors)
        *errors = nullptr;
    if (!shader || !profile || (!fragments && count != 0))
        return D3DERR_INVALIDCALL;
    uint32_t version;
    if (std::strcmp(profile, "vs_1_1") == 0)
        version = version_token(Stage::vertex, 1, 1);
    else if (std::strcmp(profile, "vs_2_0") == 0)
        version = version_token(Stage::vertex, 2, 0);
    else {
        give_errors(std::string("link: unknown profile \"") + profile + "\"\n", errors);
        return D3DERR_INVALIDCALL;
    }
    std::vector<const Fragment*> list;
    // The order of the handles is the order of the code in the program, and a handle may appear
    // more than once.
    for (uint32_t i = 0; i < count; ++i) {
        const Fragment* f = find(fragments[i]);
        if (!f) {
            give_errors("link: fragment " + std::to_string(i) + " of the list is unknown\n",
                        errors);
            return D3DERR_INVALIDCALL;
        }
        list.push_back(f);
    }
    std::vector<uint32_t> tokens;
    std::string messages;
    if (!link(version, list, tokens, messages)) {
        give_errors(messages, errors);
        return D3DERR_INVALIDCALL;
    }
    return give(tokens, shader);
}

} // namespace

HRESULT D3DXGatherFragments(const char* source, uint32_t length, const D3DXMACRO* defines,
                            ID3DXInclude* include, uint32_t, ID3DXBuffer** fragments,
                            ID3DXBuffer** errors)
{
    if (fragments)
        *fragments = nullptr;
    if (errors)
        *errors = nullptr;
    if (!source || !fragments)
        return D3DERR_INVALIDCALL;
    std::vector<SourceLine> lines;
    std::string messages;
    std::vector<Fragment> frags;
    // Parsing is skipped when preprocessing fails; frags is then empty and the checks below have
    // nothing to do.
    bool ok = preprocess(std::string_view(source, length), "fragments", defines, include, lines,
                         messages) &&
              parse_fragments(lines, frags, messages);
    for (const Fragment& f : frags)
        ok = check_body(f, messages) && ok;
    // Within one source a repeated name is an error, whereas AddFragments treats a repeated name
    // as a replacement. Each fragment is compared with those before it, and the search ends at the
    // first fragment that clashes.
    for (size_t i = 0; ok && i < frags.size(); ++i)
        for (size_t k = 0; k < i; ++k)
            if (frags[k].name == frags[i].name) {
                messages += "fragments: \"" + frags[i].name + "\" defined twice\n";
                ok = false;
            }
    if (!ok) {
        give_errors(messages, errors);
        return D3DERR_INVALIDCALL;
    }
    std::vector<const Fragment*> all;
    for (const Fragment& f : frags)
        all.push_back(&f);
    const std::vector<uint32_t> packed = pack(all);
    *fragments = make_buffer(packed.data(), packed.size() * 4);
    return *fragments ? D3D_OK : E_OUTOFMEMORY;
}

HRESULT D3DXCreateFragmentLinker(IDirect3DDevice9* device, uint32_t, ID3DXFragmentLinker** out)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    *out = new (std::nothrow) FragmentLinker(device);
    return *out ? D3D_OK : E_OUTOFMEMORY;
}
