// Our Direct3D-9-shaped device interface: the objects, structures and
// numbers the engine uses, and nothing else. Names and values are the ones
// the engine computes with and stores; structure layouts are ours except
// where a file fixes them (D3D9Types.h). Objects are reference counted:
// AddRef/Release, the last Release frees. Two back ends implement it:
// `gl` (OpenGL through SDL2) and `null` (draws nothing, keeps every state).
#pragma once

#include "d3d9/D3D9Types.h"
#include "win32/Win32Types.h"

#include <cstdint>

// ---------------------------------------------------------------------------
// Formats, pools, usages, locks

enum D3DFORMAT : uint32_t
{
    D3DFMT_UNKNOWN = 0,
    D3DFMT_R8G8B8 = 20,
    // Channels are named from the highest bits down: this is 0xAARRGGBB as a number, which
    // little-endian memory holds as blue, green, red, alpha.
    D3DFMT_A8R8G8B8 = 21,
    // Same size as D3DFMT_A8R8G8B8, but the top byte carries no alpha and its content must not be
    // relied on.
    D3DFMT_X8R8G8B8 = 22,
    D3DFMT_R5G6B5 = 23,
    D3DFMT_X1R5G5B5 = 24,
    D3DFMT_A1R5G5B5 = 25,
    D3DFMT_A4R4G4B4 = 26,
    D3DFMT_R3G3B2 = 27,
    D3DFMT_A8 = 28,
    D3DFMT_A8R3G3B2 = 29,
    D3DFMT_X4R4G4B4 = 30,
    D3DFMT_A2B10G10R10 = 31,
    // Red and blue change places against D3DFMT_A8R8G8B8, so in memory the bytes run red, green,
    // blue, alpha; copying between the two needs a swap.
    D3DFMT_A8B8G8R8 = 32,
    D3DFMT_X8B8G8R8 = 33,
    D3DFMT_G16R16 = 34,
    D3DFMT_A2R10G10B10 = 35,
    D3DFMT_A16B16G16R16 = 36,
    D3DFMT_A8P8 = 40,
    D3DFMT_P8 = 41,
    D3DFMT_L8 = 50,
    D3DFMT_A8L8 = 51,
    D3DFMT_A4L4 = 52,
    D3DFMT_V8U8 = 60,
    D3DFMT_L6V5U5 = 61,
    D3DFMT_X8L8V8U8 = 62,
    D3DFMT_Q8W8V8U8 = 63,
    D3DFMT_V16U16 = 64,
    // The depth formats run from here to D3DFMT_D16. d3d9_format_is_depth names each one, so a
    // depth format added here has to be added there too.
    D3DFMT_D16_LOCKABLE = 70,
    D3DFMT_D32 = 71,
    D3DFMT_D15S1 = 73,
    D3DFMT_D24S8 = 75,
    D3DFMT_D24X8 = 77,
    D3DFMT_D24X4S4 = 79,
    D3DFMT_D16 = 80,
    D3DFMT_L16 = 81,
    D3DFMT_VERTEXDATA = 100,
    // Two bytes per index reach vertices 0 to 65535; a larger range needs D3DFMT_INDEX32.
    D3DFMT_INDEX16 = 101,
    D3DFMT_INDEX32 = 102,
    D3DFMT_R16F = 111,
    D3DFMT_G16R16F = 112,
    D3DFMT_A16B16G16R16F = 113,
    D3DFMT_R32F = 114,
    D3DFMT_G32R32F = 115,
    D3DFMT_A32B32G32R32F = 116,
    // Compressed formats are four-character codes ("DXT1" little-endian).
    D3DFMT_DXT1 = 0x31545844,
    // DXT2 and DXT4 store blocks like DXT3 and DXT5, but their colours are already multiplied by
    // alpha, which matters for blending and not for sizes.
    D3DFMT_DXT2 = 0x32545844,
    D3DFMT_DXT3 = 0x33545844,
    D3DFMT_DXT4 = 0x34545844,
    D3DFMT_DXT5 = 0x35545844,
};

// Puts the first character in the lowest byte: 'D', 'X', 'T', '1' are 0x44, 0x58, 0x54, 0x31 and
// give 0x31545844, D3DFMT_DXT1. The cast through uint8_t keeps a negative char from setting the
// bits above its byte.
constexpr uint32_t d3d9_fourcc(char a, char b, char c, char d)
{
    return uint32_t(uint8_t(a)) | (uint32_t(uint8_t(b)) << 8) | (uint32_t(uint8_t(c)) << 16) |
           (uint32_t(uint8_t(d)) << 24);
}

enum D3DPOOL : uint32_t
{
    // Resources of this pool do not survive a Reset: in Direct3D 9 they have to be released before
    // it and made again after.
    D3DPOOL_DEFAULT = 0,
    D3DPOOL_MANAGED = 1,
    // Lives in system memory and cannot be drawn from; it serves as the source or target of
    // copies, as with GetRenderTargetData.
    D3DPOOL_SYSTEMMEM = 2,
    D3DPOOL_SCRATCH = 3,
};

constexpr uint32_t D3DUSAGE_RENDERTARGET = 0x1;
constexpr uint32_t D3DUSAGE_DEPTHSTENCIL = 0x2;
constexpr uint32_t D3DUSAGE_WRITEONLY = 0x8;
constexpr uint32_t D3DUSAGE_SOFTWAREPROCESSING = 0x10;
constexpr uint32_t D3DUSAGE_DONOTCLIP = 0x20;
constexpr uint32_t D3DUSAGE_POINTS = 0x40;
constexpr uint32_t D3DUSAGE_DYNAMIC = 0x200;
constexpr uint32_t D3DUSAGE_AUTOGENMIPMAP = 0x400;
// Only for CheckDeviceFormat.
constexpr uint32_t D3DUSAGE_QUERY_FILTER = 0x20000;

constexpr uint32_t D3DLOCK_READONLY = 0x10;
constexpr uint32_t D3DLOCK_NOSYSLOCK = 0x800;
// The caller promises to leave bytes alone that earlier draws may still read, so the lock need not
// wait for them. Appending to a dynamic buffer uses it.
constexpr uint32_t D3DLOCK_NOOVERWRITE = 0x1000;
// Gives up the whole old content, so everything drawn afterwards must be written again; the usual
// step when an append would pass the buffer's end.
constexpr uint32_t D3DLOCK_DISCARD = 0x2000;
constexpr uint32_t D3DLOCK_DONOTWAIT = 0x4000;

enum D3DRESOURCETYPE : uint32_t
{
    D3DRTYPE_SURFACE = 1,
    D3DRTYPE_VOLUME = 2,
    D3DRTYPE_TEXTURE = 3,
    D3DRTYPE_VOLUMETEXTURE = 4,
    D3DRTYPE_CUBETEXTURE = 5,
    D3DRTYPE_VERTEXBUFFER = 6,
    D3DRTYPE_INDEXBUFFER = 7,
};

// From 2 on the number is the sample count; 0 means none, and 1 leaves the choice to the separate
// quality level.
enum D3DMULTISAMPLE_TYPE : uint32_t
{
    D3DMULTISAMPLE_NONE = 0,
    D3DMULTISAMPLE_NONMASKABLE = 1,
    D3DMULTISAMPLE_2_SAMPLES = 2,
    D3DMULTISAMPLE_4_SAMPLES = 4,
    D3DMULTISAMPLE_8_SAMPLES = 8,
    D3DMULTISAMPLE_16_SAMPLES = 16,
};

// Faces come in axis pairs: face / 2 is the axis and an odd number its negative side, so 3 is axis
// 1, negative Y.
enum D3DCUBEMAP_FACES : uint32_t
{
    D3DCUBEMAP_FACE_POSITIVE_X = 0,
    D3DCUBEMAP_FACE_NEGATIVE_X = 1,
    D3DCUBEMAP_FACE_POSITIVE_Y = 2,
    D3DCUBEMAP_FACE_NEGATIVE_Y = 3,
    D3DCUBEMAP_FACE_POSITIVE_Z = 4,
    D3DCUBEMAP_FACE_NEGATIVE_Z = 5,
};

// ---------------------------------------------------------------------------
// Devices, adapters, presentation

constexpr uint32_t D3D_SDK_VERSION = 31;
constexpr uint32_t D3DADAPTER_DEFAULT = 0;

enum D3DDEVTYPE : uint32_t
{
    D3DDEVTYPE_HAL = 1,
    D3DDEVTYPE_REF = 2,
    D3DDEVTYPE_SW = 3,
    D3DDEVTYPE_NULLREF = 4,
};

// Behaviour flags of CreateDevice.
constexpr uint32_t D3DCREATE_FPU_PRESERVE = 0x2;
constexpr uint32_t D3DCREATE_MULTITHREADED = 0x4;
constexpr uint32_t D3DCREATE_PUREDEVICE = 0x10;
constexpr uint32_t D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x20;
constexpr uint32_t D3DCREATE_HARDWARE_VERTEXPROCESSING = 0x40;
constexpr uint32_t D3DCREATE_MIXED_VERTEXPROCESSING = 0x80;

enum D3DSWAPEFFECT : uint32_t
{
    // The back buffer's content is undefined after Present, so each frame has to be drawn in full.
    D3DSWAPEFFECT_DISCARD = 1,
    D3DSWAPEFFECT_FLIP = 2,
    D3DSWAPEFFECT_COPY = 3,
};

constexpr uint32_t D3DPRESENT_INTERVAL_DEFAULT = 0;
constexpr uint32_t D3DPRESENT_INTERVAL_ONE = 0x1;
constexpr uint32_t D3DPRESENT_INTERVAL_TWO = 0x2;
// Top bit of the word, hence the unsigned suffix. Present does not wait for the display's refresh,
// and frames may tear.
constexpr uint32_t D3DPRESENT_INTERVAL_IMMEDIATE = 0x80000000u;

constexpr uint32_t D3DPRESENTFLAG_LOCKABLE_BACKBUFFER = 0x1;
constexpr uint32_t D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL = 0x2;

enum D3DBACKBUFFER_TYPE : uint32_t
{
    D3DBACKBUFFER_TYPE_MONO = 0,
};

// Gamma-ramp flags.
constexpr uint32_t D3DSGR_NO_CALIBRATION = 0x0;
constexpr uint32_t D3DSGR_CALIBRATE = 0x1;

// Passed by non-const pointer to CreateDevice and Reset: values can come back changed, so read
// them again after the call.
struct D3DPRESENT_PARAMETERS
{
    uint32_t BackBufferWidth;
    uint32_t BackBufferHeight;
    D3DFORMAT BackBufferFormat;
    uint32_t BackBufferCount;
    D3DMULTISAMPLE_TYPE MultiSampleType;
    uint32_t MultiSampleQuality;
    D3DSWAPEFFECT SwapEffect;
    plat::WindowHandle hDeviceWindow;
    bool Windowed;
    bool EnableAutoDepthStencil;
    D3DFORMAT AutoDepthStencilFormat;
    uint32_t Flags;
    uint32_t FullScreen_RefreshRateInHz;
    uint32_t PresentationInterval;
};

struct D3DDISPLAYMODE
{
    uint32_t Width;
    uint32_t Height;
    uint32_t RefreshRate;
    D3DFORMAT Format;
};

struct D3DDEVICE_CREATION_PARAMETERS
{
    uint32_t AdapterOrdinal;
    D3DDEVTYPE DeviceType;
    plat::WindowHandle hFocusWindow;
    uint32_t BehaviorFlags;
};

struct D3DADAPTER_IDENTIFIER9
{
    char Driver[512];
    char Description[512];
    char DeviceName[32];
    uint64_t DriverVersion;
    uint32_t VendorId;
    uint32_t DeviceId;
    uint32_t SubSysId;
    uint32_t Revision;
    uint32_t WHQLLevel;
};

// Each table maps an 8-bit level to a 16-bit output. The neutral ramp is i * 257, which takes 0 to
// 0 and 255 to 65535.
struct D3DGAMMARAMP
{
    uint16_t red[256];
    uint16_t green[256];
    uint16_t blue[256];
};

// ---------------------------------------------------------------------------
// Capabilities: the fields the engine reads (layout ours)

constexpr uint32_t D3DDEVCAPS_HWTRANSFORMANDLIGHT = 0x10000;

constexpr uint32_t D3DPMISCCAPS_COLORWRITEENABLE = 0x80;

constexpr uint32_t D3DPRASTERCAPS_DITHER = 0x1;
constexpr uint32_t D3DPRASTERCAPS_ZTEST = 0x10;
constexpr uint32_t D3DPRASTERCAPS_FOGVERTEX = 0x80;
constexpr uint32_t D3DPRASTERCAPS_FOGTABLE = 0x100;
constexpr uint32_t D3DPRASTERCAPS_FOGRANGE = 0x10000;

constexpr uint32_t D3DPTEXTURECAPS_PERSPECTIVE = 0x1;
constexpr uint32_t D3DPTEXTURECAPS_POW2 = 0x2; // sides must be powers of two
constexpr uint32_t D3DPTEXTURECAPS_ALPHA = 0x4;
constexpr uint32_t D3DPTEXTURECAPS_NONPOW2CONDITIONAL = 0x100; // POW2 relaxed
constexpr uint32_t D3DPTEXTURECAPS_PROJECTED = 0x400;
constexpr uint32_t D3DPTEXTURECAPS_CUBEMAP = 0x800;
constexpr uint32_t D3DPTEXTURECAPS_MIPMAP = 0x4000;
constexpr uint32_t D3DPTEXTURECAPS_MIPCUBEMAP = 0x10000;
constexpr uint32_t D3DPTEXTURECAPS_CUBEMAP_POW2 = 0x20000;

// The first three bits follow the filter numbers: 0x100 << (D3DTEXF_x - 1), so linear, 2, is
// 0x200. The quad filters, 6 and 7, sit at 0x800 and 0x1000 and break the rule.
constexpr uint32_t D3DPTFILTERCAPS_MINFPOINT = 0x100;
constexpr uint32_t D3DPTFILTERCAPS_MINFLINEAR = 0x200;
constexpr uint32_t D3DPTFILTERCAPS_MINFANISOTROPIC = 0x400;
constexpr uint32_t D3DPTFILTERCAPS_MINFPYRAMIDALQUAD = 0x800;
constexpr uint32_t D3DPTFILTERCAPS_MINFGAUSSIANQUAD = 0x1000;
constexpr uint32_t D3DPTFILTERCAPS_MIPFPOINT = 0x10000;
constexpr uint32_t D3DPTFILTERCAPS_MIPFLINEAR = 0x20000;
// The minification bits shifted left by 16: 0x100 becomes 0x1000000.
constexpr uint32_t D3DPTFILTERCAPS_MAGFPOINT = 0x1000000;
constexpr uint32_t D3DPTFILTERCAPS_MAGFLINEAR = 0x2000000;
constexpr uint32_t D3DPTFILTERCAPS_MAGFANISOTROPIC = 0x4000000;
constexpr uint32_t D3DPTFILTERCAPS_MAGFPYRAMIDALQUAD = 0x8000000;
constexpr uint32_t D3DPTFILTERCAPS_MAGFGAUSSIANQUAD = 0x10000000;

// One bit per texture operation: bit (D3DTOP_x - 1).
constexpr uint32_t D3DTEXOPCAPS_DISABLE = 0x1;
constexpr uint32_t D3DTEXOPCAPS_SELECTARG1 = 0x2;
constexpr uint32_t D3DTEXOPCAPS_SELECTARG2 = 0x4;
// D3DTOP_MODULATE is 4, so its bit is 1 << 3 = 0x8; the same sum works for each operation down to
// D3DTEXOPCAPS_LERP, 1 << 25.
constexpr uint32_t D3DTEXOPCAPS_MODULATE = 0x8;
constexpr uint32_t D3DTEXOPCAPS_MODULATE2X = 0x10;
constexpr uint32_t D3DTEXOPCAPS_MODULATE4X = 0x20;
constexpr uint32_t D3DTEXOPCAPS_ADD = 0x40;
constexpr uint32_t D3DTEXOPCAPS_ADDSIGNED = 0x80;
constexpr uint32_t D3DTEXOPCAPS_ADDSIGNED2X = 0x100;
constexpr uint32_t D3DTEXOPCAPS_SUBTRACT = 0x200;
constexpr uint32_t D3DTEXOPCAPS_ADDSMOOTH = 0x400;
constexpr uint32_t D3DTEXOPCAPS_BLENDDIFFUSEALPHA = 0x800;
constexpr uint32_t D3DTEXOPCAPS_BLENDTEXTUREALPHA = 0x1000;
constexpr uint32_t D3DTEXOPCAPS_BLENDFACTORALPHA = 0x2000;
constexpr uint32_t D3DTEXOPCAPS_BLENDTEXTUREALPHAPM = 0x4000;
constexpr uint32_t D3DTEXOPCAPS_BLENDCURRENTALPHA = 0x8000;
constexpr uint32_t D3DTEXOPCAPS_PREMODULATE = 0x10000;
constexpr uint32_t D3DTEXOPCAPS_MODULATEALPHA_ADDCOLOR = 0x20000;
constexpr uint32_t D3DTEXOPCAPS_MODULATECOLOR_ADDALPHA = 0x40000;
constexpr uint32_t D3DTEXOPCAPS_MODULATEINVALPHA_ADDCOLOR = 0x80000;
constexpr uint32_t D3DTEXOPCAPS_MODULATEINVCOLOR_ADDALPHA = 0x100000;
constexpr uint32_t D3DTEXOPCAPS_BUMPENVMAP = 0x200000;
constexpr uint32_t D3DTEXOPCAPS_BUMPENVMAPLUMINANCE = 0x400000;
constexpr uint32_t D3DTEXOPCAPS_DOTPRODUCT3 = 0x800000;
constexpr uint32_t D3DTEXOPCAPS_MULTIPLYADD = 0x1000000;
constexpr uint32_t D3DTEXOPCAPS_LERP = 0x2000000;

// Shader versions: 0xFFFE/0xFFFF in the high word, major.minor below. A
// device without shaders reports 0.
constexpr uint32_t D3DVS_VERSION(uint32_t major, uint32_t minor)
{
    // Version 2.0 gives 0xFFFE0200. minor is not masked, so a value above 255 would run into
    // major.
    return 0xFFFE0000u | (major << 8) | minor;
}
constexpr uint32_t D3DPS_VERSION(uint32_t major, uint32_t minor)
{
    // Pixel codes carry a larger high word, so they compare above vertex codes; compare only
    // versions of one kind.
    return 0xFFFF0000u | (major << 8) | minor;
}
constexpr uint32_t D3DSHADER_VERSION_MAJOR(uint32_t v)
{
    // Works for both kinds, as the mask cuts off the high word: 0xFFFE0200 gives 2, and the 0 of a
    // device without shaders gives 0.
    return (v >> 8) & 0xFF;
}
constexpr uint32_t D3DSHADER_VERSION_MINOR(uint32_t v)
{
    return v & 0xFF;
}

// Filled by GetDeviceCaps of the device or of the factory; the bit fields are tested with the CAPS
// constants above, while the Max fields are plain limits.
struct D3DCAPS9
{
    D3DDEVTYPE DeviceType;
    uint32_t AdapterOrdinal;
    uint32_t DevCaps;
    uint32_t PrimitiveMiscCaps;
    uint32_t RasterCaps;
    uint32_t TextureCaps;
    uint32_t TextureFilterCaps;
    uint32_t CubeTextureFilterCaps;
    uint32_t TextureOpCaps;
    uint32_t MaxTextureWidth;
    uint32_t MaxTextureHeight;
    uint32_t MaxAnisotropy;
    // Stages that can be set and textures that can be read in one pass are separate limits; a
    // stage need not sample a texture.
    uint32_t MaxTextureBlendStages;
    uint32_t MaxSimultaneousTextures;
    uint32_t MaxActiveLights;
    uint32_t MaxUserClipPlanes;
    uint32_t MaxVertexBlendMatrices;
    float MaxPointSize;
    uint32_t MaxPrimitiveCount;
    uint32_t MaxVertexIndex;
    uint32_t MaxStreams;
    uint32_t VertexShaderVersion;
    uint32_t MaxVertexShaderConst;
    uint32_t PixelShaderVersion;
    uint32_t NumSimultaneousRTs;
};

// ---------------------------------------------------------------------------
// Render states

enum D3DRENDERSTATETYPE : uint32_t
{
    // Takes a D3DZBUFFERTYPE. The states share one 32-bit value type, so enums, flags, colours and
    // floats pass through the same uint32_t.
    D3DRS_ZENABLE = 7,
    D3DRS_FILLMODE = 8,
    D3DRS_SHADEMODE = 9,
    // Has effect only while D3DRS_ZENABLE is on; turning it off lets blended surfaces be tested
    // against depth without hiding what is drawn later.
    D3DRS_ZWRITEENABLE = 14,
    D3DRS_ALPHATESTENABLE = 15,
    D3DRS_LASTPIXEL = 16,
    D3DRS_SRCBLEND = 19,
    D3DRS_DESTBLEND = 20,
    D3DRS_CULLMODE = 22,
    D3DRS_ZFUNC = 23,
    // Alpha as 0 to 255. With D3DRS_ALPHAFUNC at D3DCMP_GREATEREQUAL and a reference of 128, alpha
    // 128 is drawn and 127 is dropped.
    D3DRS_ALPHAREF = 24,
    D3DRS_ALPHAFUNC = 25,
    D3DRS_DITHERENABLE = 26,
    D3DRS_ALPHABLENDENABLE = 27,
    D3DRS_FOGENABLE = 28,
    D3DRS_SPECULARENABLE = 29,
    D3DRS_FOGCOLOR = 34,
    D3DRS_FOGTABLEMODE = 35,
    // The float's bits are copied, not its value converted: 1.0f is passed as 0x3F800000, and a
    // plain cast would give 1, a tiny float.
    D3DRS_FOGSTART = 36, // float bits
    D3DRS_FOGEND = 37,   // float bits
    D3DRS_FOGDENSITY = 38,
    D3DRS_RANGEFOGENABLE = 48,
    D3DRS_STENCILENABLE = 52,
    D3DRS_STENCILFAIL = 53,
    D3DRS_STENCILZFAIL = 54,
    D3DRS_STENCILPASS = 55,
    // The test compares (reference & mask) with (stored & mask), the reference on the left:
    // D3DCMP_LESS passes when the reference is the smaller.
    D3DRS_STENCILFUNC = 56,
    D3DRS_STENCILREF = 57,
    D3DRS_STENCILMASK = 58,
    D3DRS_STENCILWRITEMASK = 59,
    // One colour for the whole draw, read by the stages through D3DTA_TFACTOR; its alpha drives
    // D3DTOP_BLENDFACTORALPHA.
    D3DRS_TEXTUREFACTOR = 60,
    D3DRS_WRAP0 = 128,
    D3DRS_CLIPPING = 136,
    D3DRS_LIGHTING = 137,
    D3DRS_AMBIENT = 139,
    D3DRS_FOGVERTEXMODE = 140,
    D3DRS_COLORVERTEX = 141,
    D3DRS_LOCALVIEWER = 142,
    D3DRS_NORMALIZENORMALS = 143,
    D3DRS_DIFFUSEMATERIALSOURCE = 145,
    D3DRS_SPECULARMATERIALSOURCE = 146,
    D3DRS_AMBIENTMATERIALSOURCE = 147,
    D3DRS_EMISSIVEMATERIALSOURCE = 148,
    D3DRS_VERTEXBLEND = 151,
    D3DRS_CLIPPLANEENABLE = 152,
    D3DRS_POINTSIZE = 154,     // float bits
    D3DRS_POINTSIZE_MIN = 155, // float bits
    D3DRS_POINTSPRITEENABLE = 156,
    D3DRS_POINTSCALEENABLE = 157,
    D3DRS_POINTSCALE_A = 158, // float bits
    D3DRS_POINTSCALE_B = 159,
    D3DRS_POINTSCALE_C = 160,
    D3DRS_MULTISAMPLEANTIALIAS = 161,
    D3DRS_MULTISAMPLEMASK = 162,
    D3DRS_POINTSIZE_MAX = 166, // float bits
    D3DRS_INDEXEDVERTEXBLENDENABLE = 167,
    D3DRS_COLORWRITEENABLE = 168,
    D3DRS_TWEENFACTOR = 170,
    D3DRS_BLENDOP = 171,
    D3DRS_SCISSORTESTENABLE = 174,
    D3DRS_SLOPESCALEDEPTHBIAS = 175, // float bits
    D3DRS_ANTIALIASEDLINEENABLE = 176,
    // With it on and culling off, clockwise triangles use the plain stencil states and
    // counter-clockwise ones the D3DRS_CCW_ set, so one pass can do both sides of a volume.
    D3DRS_TWOSIDEDSTENCILMODE = 185,
    D3DRS_CCW_STENCILFAIL = 186,
    D3DRS_CCW_STENCILZFAIL = 187,
    D3DRS_CCW_STENCILPASS = 188,
    D3DRS_CCW_STENCILFUNC = 189,
    D3DRS_COLORWRITEENABLE1 = 190,
    D3DRS_COLORWRITEENABLE2 = 191,
    D3DRS_COLORWRITEENABLE3 = 192,
    D3DRS_BLENDFACTOR = 193,
    D3DRS_SRGBWRITEENABLE = 194,
    D3DRS_DEPTHBIAS = 195, // float bits, a depth-range offset
    // While off, alpha is blended with the colour's factors and operation, and the three states
    // below are ignored.
    D3DRS_SEPARATEALPHABLENDENABLE = 206,
    D3DRS_SRCBLENDALPHA = 207,
    D3DRS_DESTBLENDALPHA = 208,
    D3DRS_BLENDOPALPHA = 209,
};
// Render-state numbers are below this.
constexpr uint32_t d3d9_render_state_count = 210;

enum D3DZBUFFERTYPE : uint32_t
{
    D3DZB_FALSE = 0,
    D3DZB_TRUE = 1,
    D3DZB_USEW = 2,
};

enum D3DFILLMODE : uint32_t
{
    D3DFILL_POINT = 1,
    D3DFILL_WIREFRAME = 2,
    D3DFILL_SOLID = 3,
};

enum D3DSHADEMODE : uint32_t
{
    D3DSHADE_FLAT = 1,
    D3DSHADE_GOURAUD = 2,
};

// Factors that the source and destination colours are multiplied by before D3DBLENDOP joins them.
// Source 0.8 at alpha 0.25 over 0.4, with SRCALPHA and INVSRCALPHA, gives 0.2 + 0.3 = 0.5.
enum D3DBLEND : uint32_t
{
    D3DBLEND_ZERO = 1,
    D3DBLEND_ONE = 2,
    D3DBLEND_SRCCOLOR = 3,
    D3DBLEND_INVSRCCOLOR = 4,
    D3DBLEND_SRCALPHA = 5,
    D3DBLEND_INVSRCALPHA = 6,
    D3DBLEND_DESTALPHA = 7,
    D3DBLEND_INVDESTALPHA = 8,
    D3DBLEND_DESTCOLOR = 9,
    D3DBLEND_INVDESTCOLOR = 10,
    D3DBLEND_SRCALPHASAT = 11,
    // Source and destination factors at once, from the source alpha.
    D3DBLEND_BOTHSRCALPHA = 12,
    D3DBLEND_BOTHINVSRCALPHA = 13,
    D3DBLEND_BLENDFACTOR = 14,
    D3DBLEND_INVBLENDFACTOR = 15,
};

enum D3DBLENDOP : uint32_t
{
    D3DBLENDOP_ADD = 1,
    D3DBLENDOP_SUBTRACT = 2,
    D3DBLENDOP_REVSUBTRACT = 3,
    D3DBLENDOP_MIN = 4,
    D3DBLENDOP_MAX = 5,
};

// For depth and alpha the pixel's own value stands on the left and the stored or reference one on
// the right: D3DCMP_LESS passes a pixel nearer than the stored depth.
enum D3DCMPFUNC : uint32_t
{
    D3DCMP_NEVER = 1,
    D3DCMP_LESS = 2,
    D3DCMP_EQUAL = 3,
    D3DCMP_LESSEQUAL = 4,
    D3DCMP_GREATER = 5,
    D3DCMP_NOTEQUAL = 6,
    D3DCMP_GREATEREQUAL = 7,
    D3DCMP_ALWAYS = 8,
};

// Which winding is culled: CCW culls counter-clockwise triangles.
enum D3DCULL : uint32_t
{
    D3DCULL_NONE = 1,
    D3DCULL_CW = 2,
    D3DCULL_CCW = 3,
};

enum D3DFOGMODE : uint32_t
{
    D3DFOG_NONE = 0,
    D3DFOG_EXP = 1,
    D3DFOG_EXP2 = 2,
    // The factor is (end - d) / (end - start), clamped: with 10 and 110 a distance of 60 keeps
    // half of the object's colour.
    D3DFOG_LINEAR = 3,
};

enum D3DSTENCILOP : uint32_t
{
    D3DSTENCILOP_KEEP = 1,
    D3DSTENCILOP_ZERO = 2,
    D3DSTENCILOP_REPLACE = 3,
    // The two SAT operations stop at the ends of the range; D3DSTENCILOP_INCR and
    // D3DSTENCILOP_DECR wrap, so 255 goes to 0 in an 8-bit buffer.
    D3DSTENCILOP_INCRSAT = 4,
    D3DSTENCILOP_DECRSAT = 5,
    D3DSTENCILOP_INVERT = 6,
    D3DSTENCILOP_INCR = 7,
    D3DSTENCILOP_DECR = 8,
};

enum D3DMATERIALCOLORSOURCE : uint32_t
{
    D3DMCS_MATERIAL = 0,
    D3DMCS_COLOR1 = 1, // vertex diffuse
    D3DMCS_COLOR2 = 2, // vertex specular
};

// With n weights, n + 1 matrices are blended, the last weight being 1 minus the others: weights
// 0.5 and 0.25 leave 0.25. Three weights use four matrices, the number in d3d9_max_world_matrices.
enum D3DVERTEXBLENDFLAGS : uint32_t
{
    D3DVBF_DISABLE = 0,
    D3DVBF_1WEIGHTS = 1,
    D3DVBF_2WEIGHTS = 2,
    D3DVBF_3WEIGHTS = 3,
};

// Masks for the D3DRS_COLORWRITEENABLE states; 0xF writes all four channels, and 0 leaves the
// colour target untouched.
constexpr uint32_t D3DCOLORWRITEENABLE_RED = 0x1;
constexpr uint32_t D3DCOLORWRITEENABLE_GREEN = 0x2;
constexpr uint32_t D3DCOLORWRITEENABLE_BLUE = 0x4;
constexpr uint32_t D3DCOLORWRITEENABLE_ALPHA = 0x8;

// Bits of D3DRS_CLIPPLANEENABLE.
constexpr uint32_t D3DCLIPPLANE0 = 0x1;
constexpr uint32_t D3DCLIPPLANE1 = 0x2;
constexpr uint32_t D3DCLIPPLANE2 = 0x4;
constexpr uint32_t D3DCLIPPLANE3 = 0x8;
constexpr uint32_t D3DCLIPPLANE4 = 0x10;
constexpr uint32_t D3DCLIPPLANE5 = 0x20;
// Plane i has bit 1 << i, so valid indices are 0 to 5.
constexpr uint32_t d3d9_max_clip_planes = 6;

// ---------------------------------------------------------------------------
// Texture stage and sampler states

constexpr uint32_t d3d9_max_texture_stages = 8;
// More samplers than texture stages, because pixel shaders can read textures beyond the eight that
// the fixed stages use.
constexpr uint32_t d3d9_max_samplers = 16;

enum D3DTEXTURESTAGESTATETYPE : uint32_t
{
    // Takes a D3DTEXTUREOP. Stages run from 0 up until one whose colour operation is
    // D3DTOP_DISABLE, which ends the chain.
    D3DTSS_COLOROP = 1,
    D3DTSS_COLORARG1 = 2,
    D3DTSS_COLORARG2 = 3,
    D3DTSS_ALPHAOP = 4,
    D3DTSS_ALPHAARG1 = 5,
    D3DTSS_ALPHAARG2 = 6,
    D3DTSS_BUMPENVMAT00 = 7, // float bits
    D3DTSS_BUMPENVMAT01 = 8,
    D3DTSS_BUMPENVMAT10 = 9,
    D3DTSS_BUMPENVMAT11 = 10,
    D3DTSS_TEXCOORDINDEX = 11,
    D3DTSS_BUMPENVLSCALE = 22, // float bits
    D3DTSS_BUMPENVLOFFSET = 23,
    D3DTSS_TEXTURETRANSFORMFLAGS = 24,
    D3DTSS_COLORARG0 = 26,
    D3DTSS_ALPHAARG0 = 27,
    D3DTSS_RESULTARG = 28,
    D3DTSS_CONSTANT = 32,
};
// Highest number plus 1, so a table can be indexed by the state number itself; numbers without a
// name leave gaps.
constexpr uint32_t d3d9_stage_state_count = 33;

// Texture-coordinate generation, or'ed into D3DTSS_TEXCOORDINDEX above the
// coordinate-set index.
constexpr uint32_t D3DTSS_TCI_PASSTHRU = 0x0;
constexpr uint32_t D3DTSS_TCI_CAMERASPACENORMAL = 0x10000;
// Or'ed with set 1 this makes 0x20001: the high part selects the generated coordinate and the low
// part stays readable as 1.
constexpr uint32_t D3DTSS_TCI_CAMERASPACEPOSITION = 0x20000;
constexpr uint32_t D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR = 0x30000;
constexpr uint32_t D3DTSS_TCI_SPHEREMAP = 0x40000;

// D3DTSS_TEXTURETRANSFORMFLAGS: count of output coordinates, and whether
// the last one divides the others.
enum D3DTEXTURETRANSFORMFLAGS : uint32_t
{
    D3DTTFF_DISABLE = 0,
    D3DTTFF_COUNT1 = 1,
    D3DTTFF_COUNT2 = 2,
    D3DTTFF_COUNT3 = 3,
    D3DTTFF_COUNT4 = 4,
    // Added to a count: D3DTTFF_COUNT3 with it is 259 and divides the first two coordinates by the
    // third, as projected textures need.
    D3DTTFF_PROJECTED = 256,
};

enum D3DTEXTUREOP : uint32_t
{
    D3DTOP_DISABLE = 1,
    D3DTOP_SELECTARG1 = 2,
    D3DTOP_SELECTARG2 = 3,
    D3DTOP_MODULATE = 4,
    // Doubles the product and clamps it: 0.75 and 0.5 give 0.75, so a texture value of 0.5 leaves
    // the other argument unchanged.
    D3DTOP_MODULATE2X = 5,
    D3DTOP_MODULATE4X = 6,
    D3DTOP_ADD = 7,
    // Computes arg1 + arg2 - 0.5, so 0.5 is neutral: 0.75 and 0.25 give 0.5.
    D3DTOP_ADDSIGNED = 8,
    D3DTOP_ADDSIGNED2X = 9,
    D3DTOP_SUBTRACT = 10,
    // Computes arg1 + arg2 - arg1 * arg2, which cannot pass 1 for inputs within 0 to 1: 0.5 and
    // 0.5 give 0.75.
    D3DTOP_ADDSMOOTH = 11,
    // The BLEND operations mix arg1 * a + arg2 * (1 - a) and differ in where a comes from; the PM
    // one also changes the sum.
    D3DTOP_BLENDDIFFUSEALPHA = 12,
    D3DTOP_BLENDTEXTUREALPHA = 13,
    D3DTOP_BLENDFACTORALPHA = 14,
    // For colours already multiplied by alpha: arg1 + arg2 * (1 - a), without scaling arg1 again.
    D3DTOP_BLENDTEXTUREALPHAPM = 15,
    D3DTOP_BLENDCURRENTALPHA = 16,
    D3DTOP_PREMODULATE = 17,
    D3DTOP_MODULATEALPHA_ADDCOLOR = 18,
    D3DTOP_MODULATECOLOR_ADDALPHA = 19,
    D3DTOP_MODULATEINVALPHA_ADDCOLOR = 20,
    D3DTOP_MODULATEINVCOLOR_ADDALPHA = 21,
    D3DTOP_BUMPENVMAP = 22,
    D3DTOP_BUMPENVMAPLUMINANCE = 23,
    D3DTOP_DOTPRODUCT3 = 24,
    D3DTOP_MULTIPLYADD = 25, // arg0 + arg1 * arg2
    D3DTOP_LERP = 26,        // arg0 * arg1 + (1 - arg0) * arg2
};

// Stage arguments: a register in the low bits, modifiers above.
constexpr uint32_t D3DTA_SELECTMASK = 0xF;
constexpr uint32_t D3DTA_DIFFUSE = 0x0;
// The result of the stage before; at stage 0 it is the diffuse colour.
constexpr uint32_t D3DTA_CURRENT = 0x1;
constexpr uint32_t D3DTA_TEXTURE = 0x2;
constexpr uint32_t D3DTA_TFACTOR = 0x3;
constexpr uint32_t D3DTA_SPECULAR = 0x4;
constexpr uint32_t D3DTA_TEMP = 0x5;
constexpr uint32_t D3DTA_CONSTANT = 0x6;
// Takes 1 - value; with D3DTA_TEXTURE it makes 0x12, which D3DTA_SELECTMASK reduces to register 2
// again.
constexpr uint32_t D3DTA_COMPLEMENT = 0x10;
constexpr uint32_t D3DTA_ALPHAREPLICATE = 0x20;

enum D3DSAMPLERSTATETYPE : uint32_t
{
    D3DSAMP_ADDRESSU = 1,
    D3DSAMP_ADDRESSV = 2,
    D3DSAMP_ADDRESSW = 3,
    D3DSAMP_BORDERCOLOR = 4,
    D3DSAMP_MAGFILTER = 5,
    D3DSAMP_MINFILTER = 6,
    // D3DTEXF_NONE here keeps sampling on a single level, whatever the texture's level count.
    D3DSAMP_MIPFILTER = 7,
    D3DSAMP_MIPMAPLODBIAS = 8,
    // The largest level that may be used, counted from 0 as the full size: 1 skips level 0.
    D3DSAMP_MAXMIPLEVEL = 9,
    D3DSAMP_MAXANISOTROPY = 10,
    D3DSAMP_SRGBTEXTURE = 11,
};
// Slot 0 of a table of this size has no state; the named ones run from 1 to 11.
constexpr uint32_t d3d9_sampler_state_count = 12;

enum D3DTEXTUREADDRESS : uint32_t
{
    // Coordinate 1.25 reads 0.25 here, 0.75 under D3DTADDRESS_MIRROR and the edge texel under
    // D3DTADDRESS_CLAMP.
    D3DTADDRESS_WRAP = 1,
    D3DTADDRESS_MIRROR = 2,
    D3DTADDRESS_CLAMP = 3,
    D3DTADDRESS_BORDER = 4,
    D3DTADDRESS_MIRRORONCE = 5,
};

enum D3DTEXTUREFILTERTYPE : uint32_t
{
    D3DTEXF_NONE = 0,
    D3DTEXF_POINT = 1,
    D3DTEXF_LINEAR = 2,
    D3DTEXF_ANISOTROPIC = 3,
    D3DTEXF_PYRAMIDALQUAD = 6,
    D3DTEXF_GAUSSIANQUAD = 7,
};

// ---------------------------------------------------------------------------
// Transforms, lights, materials, viewport

enum D3DTRANSFORMSTATETYPE : uint32_t
{
    D3DTS_VIEW = 2,
    D3DTS_PROJECTION = 3,
    // The matrix of stage i is 16 + i; it takes effect only when that stage's
    // D3DTSS_TEXTURETRANSFORMFLAGS is not D3DTTFF_DISABLE.
    D3DTS_TEXTURE0 = 16,
    D3DTS_TEXTURE1 = 17,
    D3DTS_TEXTURE2 = 18,
    D3DTS_TEXTURE3 = 19,
    D3DTS_TEXTURE4 = 20,
    D3DTS_TEXTURE5 = 21,
    D3DTS_TEXTURE6 = 22,
    D3DTS_TEXTURE7 = 23,
    // World matrices are 256 + index (vertex blending uses 0 and 1).
    D3DTS_WORLD = 256,
    D3DTS_WORLD1 = 257,
    D3DTS_WORLD2 = 258,
    D3DTS_WORLD3 = 259,
};

// Index 1 gives 257, D3DTS_WORLD1. The index is not checked here, so the caller keeps it below
// d3d9_max_world_matrices.
constexpr D3DTRANSFORMSTATETYPE D3DTS_WORLDMATRIX(uint32_t index)
{
    return static_cast<D3DTRANSFORMSTATETYPE>(256 + index);
}
// The device keeps world matrices 0..d3d9_max_world_matrices-1.
constexpr uint32_t d3d9_max_world_matrices = 4;

enum D3DLIGHTTYPE : uint32_t
{
    D3DLIGHT_POINT = 1,
    D3DLIGHT_SPOT = 2,
    D3DLIGHT_DIRECTIONAL = 3,
};

// Which fields count depends on Type: a directional light has no position, range or attenuation,
// and only a spot uses Falloff, Theta and Phi.
struct D3DLIGHT9
{
    D3DLIGHTTYPE Type;
    D3DCOLORVALUE Diffuse;
    D3DCOLORVALUE Specular;
    D3DCOLORVALUE Ambient;
    D3DVECTOR Position;
    D3DVECTOR Direction;
    float Range;
    float Falloff;
    // Brightness is divided by A0 + A1 d + A2 d d at distance d: with 1, 0.1 and 0 a distance of
    // 10 halves it. All three at 0 would divide by 0.
    float Attenuation0;
    float Attenuation1;
    float Attenuation2;
    float Theta; // inner cone angle, radians
    float Phi;   // outer cone angle, radians
};

struct D3DMATERIAL9
{
    D3DCOLORVALUE Diffuse;
    D3DCOLORVALUE Ambient;
    D3DCOLORVALUE Specular;
    D3DCOLORVALUE Emissive;
    float Power;
};

// X and Y are pixels of the render target, from its top left; MinZ and MaxZ are the range that
// projected depth 0 to 1 is mapped onto.
struct D3DVIEWPORT9
{
    uint32_t X;
    uint32_t Y;
    uint32_t Width;
    uint32_t Height;
    float MinZ;
    float MaxZ;
};

// ---------------------------------------------------------------------------
// Vertices and primitives

enum D3DPRIMITIVETYPE : uint32_t
{
    // Draw calls count primitives, so n of them read n vertices here, 2n for a line list, n + 1
    // for a line strip, 3n for a triangle list and n + 2 for a triangle strip or fan.
    D3DPT_POINTLIST = 1,
    D3DPT_LINELIST = 2,
    D3DPT_LINESTRIP = 3,
    D3DPT_TRIANGLELIST = 4,
    D3DPT_TRIANGLESTRIP = 5,
    D3DPT_TRIANGLEFAN = 6,
};

// Flexible vertex format bits, in the order the fields lie in a vertex.
constexpr uint32_t D3DFVF_POSITION_MASK = 0x400E;
// The position codes share the masked field and overlap as bits, D3DFVF_XYZB1 being 0x2 | 0x4, so
// mask first and compare the whole value.
constexpr uint32_t D3DFVF_XYZ = 0x2;
constexpr uint32_t D3DFVF_XYZRHW = 0x4; // already transformed, screen pixels
constexpr uint32_t D3DFVF_XYZB1 = 0x6;  // position + 1 blend weight
constexpr uint32_t D3DFVF_XYZB2 = 0x8;
constexpr uint32_t D3DFVF_XYZB3 = 0xA;
constexpr uint32_t D3DFVF_XYZB4 = 0xC;
constexpr uint32_t D3DFVF_XYZB5 = 0xE;
constexpr uint32_t D3DFVF_XYZW = 0x4002;
constexpr uint32_t D3DFVF_NORMAL = 0x10;
constexpr uint32_t D3DFVF_PSIZE = 0x20;
constexpr uint32_t D3DFVF_DIFFUSE = 0x40;
constexpr uint32_t D3DFVF_SPECULAR = 0x80;
constexpr uint32_t D3DFVF_TEXCOUNT_MASK = 0xF00;
// The count is a number, not flags: 0x300 >> 8 is 3 sets, although 0x300 is also D3DFVF_TEX1 |
// D3DFVF_TEX2.
constexpr uint32_t D3DFVF_TEXCOUNT_SHIFT = 8;
constexpr uint32_t D3DFVF_TEX0 = 0x000;
constexpr uint32_t D3DFVF_TEX1 = 0x100;
constexpr uint32_t D3DFVF_TEX2 = 0x200;
constexpr uint32_t D3DFVF_TEX3 = 0x300;
constexpr uint32_t D3DFVF_TEX4 = 0x400;
constexpr uint32_t D3DFVF_TEX5 = 0x500;
constexpr uint32_t D3DFVF_TEX6 = 0x600;
constexpr uint32_t D3DFVF_TEX7 = 0x700;
constexpr uint32_t D3DFVF_TEX8 = 0x800;
// The last four bytes of the blend weights hold matrix indices instead of a float. The size stays
// the same, so d3d9_fvf_stride does not look at this bit.
constexpr uint32_t D3DFVF_LASTBETA_UBYTE4 = 0x1000;
constexpr uint32_t D3DFVF_LASTBETA_D3DCOLOR = 0x8000;

// Size of texture-coordinate set i: two bits at 16 + 2i. The code for two
// floats is 0, so a format that says nothing has 2-float sets.
constexpr uint32_t D3DFVF_TEXTUREFORMAT1 = 3;
constexpr uint32_t D3DFVF_TEXTUREFORMAT2 = 0;
constexpr uint32_t D3DFVF_TEXTUREFORMAT3 = 1;
constexpr uint32_t D3DFVF_TEXTUREFORMAT4 = 2;
// Set 1 with one float gives 3 << 18 = 0xC0000. i has to stay within 0 to 7, since a shift by 32
// or more is undefined.
constexpr uint32_t D3DFVF_TEXCOORDSIZE1(uint32_t i)
{
    return D3DFVF_TEXTUREFORMAT1 << (i * 2 + 16);
}
// Comes out as 0 for each valid set; it only spells out the default.
constexpr uint32_t D3DFVF_TEXCOORDSIZE2(uint32_t i)
{
    return D3DFVF_TEXTUREFORMAT2 << (i * 2 + 16);
}
constexpr uint32_t D3DFVF_TEXCOORDSIZE3(uint32_t i)
{
    return D3DFVF_TEXTUREFORMAT3 << (i * 2 + 16);
}
constexpr uint32_t D3DFVF_TEXCOORDSIZE4(uint32_t i)
{
    return D3DFVF_TEXTUREFORMAT4 << (i * 2 + 16);
}

// Bytes of one vertex as an FVF code describes it (0 for an invalid code).
uint32_t d3d9_fvf_stride(uint32_t fvf);

// Vertex declarations (shader paths).
enum D3DDECLTYPE : uint8_t
{
    D3DDECLTYPE_FLOAT1 = 0,
    D3DDECLTYPE_FLOAT2 = 1,
    D3DDECLTYPE_FLOAT3 = 2,
    D3DDECLTYPE_FLOAT4 = 3,
    D3DDECLTYPE_D3DCOLOR = 4,
    D3DDECLTYPE_UBYTE4 = 5,
    D3DDECLTYPE_SHORT2 = 6,
    D3DDECLTYPE_SHORT4 = 7,
    // The N types are scaled on reading, so byte 255 arrives as 1.0, while D3DDECLTYPE_UBYTE4
    // delivers 255.0.
    D3DDECLTYPE_UBYTE4N = 8,
    D3DDECLTYPE_SHORT2N = 9,
    D3DDECLTYPE_SHORT4N = 10,
    D3DDECLTYPE_USHORT2N = 11,
    D3DDECLTYPE_USHORT4N = 12,
    D3DDECLTYPE_FLOAT16_2 = 15,
    D3DDECLTYPE_FLOAT16_4 = 16,
    D3DDECLTYPE_UNUSED = 17, // ends a declaration
};

enum D3DDECLMETHOD : uint8_t
{
    D3DDECLMETHOD_DEFAULT = 0,
};

// Together with UsageIndex this ties an element to a shader input: D3DDECLUSAGE_TEXCOORD with
// index 1 is the second coordinate set.
enum D3DDECLUSAGE : uint8_t
{
    D3DDECLUSAGE_POSITION = 0,
    D3DDECLUSAGE_BLENDWEIGHT = 1,
    D3DDECLUSAGE_BLENDINDICES = 2,
    D3DDECLUSAGE_NORMAL = 3,
    D3DDECLUSAGE_PSIZE = 4,
    D3DDECLUSAGE_TEXCOORD = 5,
    D3DDECLUSAGE_TANGENT = 6,
    D3DDECLUSAGE_BINORMAL = 7,
    D3DDECLUSAGE_POSITIONT = 9,
    D3DDECLUSAGE_COLOR = 10,
    D3DDECLUSAGE_FOG = 11,
};

// One field of a vertex. Type, Method and Usage are bytes holding the enum values above, and an
// array of these must finish with D3DDECL_END().
struct D3DVERTEXELEMENT9
{
    uint16_t Stream; // 0xFF ends the declaration
    uint16_t Offset;
    uint8_t Type;
    uint8_t Method;
    uint8_t Usage;
    uint8_t UsageIndex;
};
constexpr D3DVERTEXELEMENT9 D3DDECL_END()
{
    return {0xFF, 0, D3DDECLTYPE_UNUSED, 0, 0, 0};
}
constexpr uint32_t MAXD3DDECLLENGTH = 64;

// ---------------------------------------------------------------------------
// Surfaces, buffers, clears

struct D3DSURFACE_DESC
{
    D3DFORMAT Format;
    D3DRESOURCETYPE Type;
    uint32_t Usage;
    D3DPOOL Pool;
    D3DMULTISAMPLE_TYPE MultiSampleType;
    uint32_t MultiSampleQuality;
    uint32_t Width;
    uint32_t Height;
};

struct D3DVERTEXBUFFER_DESC
{
    D3DFORMAT Format; // D3DFMT_VERTEXDATA
    D3DRESOURCETYPE Type;
    uint32_t Usage;
    D3DPOOL Pool;
    uint32_t Size;
    uint32_t FVF;
};

struct D3DINDEXBUFFER_DESC
{
    D3DFORMAT Format; // D3DFMT_INDEX16 or D3DFMT_INDEX32
    D3DRESOURCETYPE Type;
    uint32_t Usage;
    D3DPOOL Pool;
    uint32_t Size;
};

// Step from row to row by Pitch, which can be larger than the texels need. A 64 x 64 DXT1 level
// has 16 block rows of at least 128 bytes.
struct D3DLOCKED_RECT
{
    int32_t Pitch; // bytes per row; per row of 4x4 blocks for DXT
    void* pBits;
};

// Or'ed to clear several at once; depth and stencil need a depth surface bound, and stencil one
// with stencil bits, like D3DFMT_D24S8.
constexpr uint32_t D3DCLEAR_TARGET = 0x1;
constexpr uint32_t D3DCLEAR_ZBUFFER = 0x2;
constexpr uint32_t D3DCLEAR_STENCIL = 0x4;

// Bytes per texel of a plain format, 0 for block-compressed and unknown
// formats; DXT sizes come from d3d9_format_level_size.
uint32_t d3d9_texel_bytes(D3DFORMAT fmt);
// Decides in the two size functions below between block arithmetic and texel arithmetic.
bool d3d9_format_is_dxt(D3DFORMAT fmt);
bool d3d9_format_is_depth(D3DFORMAT fmt);
// Row pitch and total bytes of one w x h level (DXT: 4x4 blocks, at least
// one per axis; DXT1 8 bytes a block, DXT2-5 16).
uint32_t d3d9_format_pitch(D3DFORMAT fmt, uint32_t width);
// The rows of blocks times the pitch: 16 x 16 in DXT1 is 4 * 32 = 128 bytes, and a 1 x 1 level
// still takes a block of 8.
uint32_t d3d9_format_level_size(D3DFORMAT fmt, uint32_t width, uint32_t height);

// ---------------------------------------------------------------------------
// Objects

// Interface identifiers for QueryInterface: ours, compared by value.
struct IID
{
    uint32_t id;
    friend constexpr bool operator==(const IID& a, const IID& b) { return a.id == b.id; }
};
// Each id needs its own number, as equality looks at nothing else; inline constexpr lets several
// source files include these definitions.
inline constexpr IID IID_IUnknown{1};
inline constexpr IID IID_IDirect3DResource9{2};
inline constexpr IID IID_IDirect3DBaseTexture9{3};
inline constexpr IID IID_IDirect3DTexture9{4};
inline constexpr IID IID_IDirect3DCubeTexture9{5};
inline constexpr IID IID_IDirect3DSurface9{6};
inline constexpr IID IID_IDirect3DVertexBuffer9{7};
inline constexpr IID IID_IDirect3DIndexBuffer9{8};
inline constexpr IID IID_IDirect3DDevice9{9};
inline constexpr IID IID_IDirect3D9{10};

class IDirect3D9;
class IDirect3DDevice9;

// Root of the object interfaces: whoever obtains a reference gives it back with Release, and the
// object itself decides when to free.
class IUnknown
{
public:
    // Fills *out with an added reference, or null with E_NOINTERFACE.
    virtual HRESULT QueryInterface(const IID& iid, void** out) = 0;
    virtual uint32_t AddRef() = 0;
    // Returns the count left; 0 means the object is gone.
    virtual uint32_t Release() = 0;

protected:
    // Protected, so that delete on an interface pointer does not compile and Release stays the way
    // to let go.
    virtual ~IUnknown() = default;
};

class IDirect3DResource9 : public IUnknown
{
public:
    virtual HRESULT GetDevice(IDirect3DDevice9** out) = 0;
    virtual D3DRESOURCETYPE GetType() = 0;
};

class IDirect3DSurface9 : public IDirect3DResource9
{
public:
    virtual HRESULT GetDesc(D3DSURFACE_DESC* desc) = 0;
    // rect null: the whole surface.
    virtual HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, uint32_t flags) = 0;
    virtual HRESULT UnlockRect() = 0;
    // The texture the surface is a level of, or the device for a surface of
    // its own.
    virtual HRESULT GetContainer(const IID& iid, void** out) = 0;
};

// Common base of the flat and cube textures, which lets SetTexture take either.
class IDirect3DBaseTexture9 : public IDirect3DResource9
{
public:
    virtual uint32_t GetLevelCount() = 0;
};

class IDirect3DTexture9 : public IDirect3DBaseTexture9
{
public:
    virtual HRESULT GetLevelDesc(uint32_t level, D3DSURFACE_DESC* desc) = 0;
    // A level made as a part of its texture shares the texture's reference count, so a surface
    // released late keeps the whole texture alive.
    virtual HRESULT GetSurfaceLevel(uint32_t level, IDirect3DSurface9** out) = 0;
    virtual HRESULT LockRect(uint32_t level, D3DLOCKED_RECT* locked, const RECT* rect,
                             uint32_t flags) = 0;
    virtual HRESULT UnlockRect(uint32_t level) = 0;
};

class IDirect3DCubeTexture9 : public IDirect3DBaseTexture9
{
public:
    virtual HRESULT GetLevelDesc(uint32_t level, D3DSURFACE_DESC* desc) = 0;
    // Each of the six faces has its own chain of levels, so both face and level are needed to name
    // a surface.
    virtual HRESULT GetCubeMapSurface(D3DCUBEMAP_FACES face, uint32_t level,
                                      IDirect3DSurface9** out) = 0;
    virtual HRESULT LockRect(D3DCUBEMAP_FACES face, uint32_t level, D3DLOCKED_RECT* locked,
                             const RECT* rect, uint32_t flags) = 0;
    virtual HRESULT UnlockRect(D3DCUBEMAP_FACES face, uint32_t level) = 0;
};

class IDirect3DVertexBuffer9 : public IDirect3DResource9
{
public:
    // size 0 with offset 0: the whole buffer.
    virtual HRESULT Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags) = 0;
    virtual HRESULT Unlock() = 0;
    virtual HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc) = 0;
};

class IDirect3DIndexBuffer9 : public IDirect3DResource9
{
public:
    // Offset and size are bytes, not indices: index 10 of a D3DFMT_INDEX16 buffer starts at byte
    // 20.
    virtual HRESULT Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags) = 0;
    virtual HRESULT Unlock() = 0;
    virtual HRESULT GetDesc(D3DINDEXBUFFER_DESC* desc) = 0;
};

class IDirect3DVertexDeclaration9 : public IUnknown
{
public:
    virtual HRESULT GetDevice(IDirect3DDevice9** out) = 0;
    // elements null: *count gets the element count, the end marker included.
    virtual HRESULT GetDeclaration(D3DVERTEXELEMENT9* elements, uint32_t* count) = 0;
};

class IDirect3DVertexShader9 : public IUnknown
{
public:
    virtual HRESULT GetDevice(IDirect3DDevice9** out) = 0;
    // data null: *size gets the byte size of the program.
    virtual HRESULT GetFunction(void* data, uint32_t* size) = 0;
};

class IDirect3DPixelShader9 : public IUnknown
{
public:
    virtual HRESULT GetDevice(IDirect3DDevice9** out) = 0;
    virtual HRESULT GetFunction(void* data, uint32_t* size) = 0;
};

// The device. Get* calls that hand out an object add a reference to it.
class IDirect3DDevice9 : public IUnknown
{
public:
    // Device and presentation
    virtual HRESULT TestCooperativeLevel() = 0;
    virtual uint32_t GetAvailableTextureMem() = 0;
    virtual HRESULT GetDirect3D(IDirect3D9** out) = 0;
    virtual HRESULT GetDeviceCaps(D3DCAPS9* caps) = 0;
    virtual HRESULT GetDisplayMode(uint32_t swap_chain, D3DDISPLAYMODE* mode) = 0;
    virtual HRESULT GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* params) = 0;
    // In Direct3D 9 references to D3DPOOL_DEFAULT resources must be gone first, or the call fails
    // and a lost device stays lost.
    virtual HRESULT Reset(D3DPRESENT_PARAMETERS* pp) = 0;
    // Rectangles, override window and dirty region null: the whole back buffer.
    virtual HRESULT Present(const RECT* src, const RECT* dst, plat::WindowHandle dst_window,
                            const void* dirty_region) = 0;
    virtual HRESULT GetBackBuffer(uint32_t swap_chain, uint32_t index, D3DBACKBUFFER_TYPE type,
                                  IDirect3DSurface9** out) = 0;
    virtual void SetGammaRamp(uint32_t swap_chain, uint32_t flags, const D3DGAMMARAMP* ramp) = 0;
    virtual void GetGammaRamp(uint32_t swap_chain, D3DGAMMARAMP* ramp) = 0;
    // Cursor image: an A8R8G8B8 surface, hot spot in its pixels.
    virtual HRESULT SetCursorProperties(uint32_t hot_x, uint32_t hot_y,
                                        IDirect3DSurface9* image) = 0;
    virtual void SetCursorPosition(int32_t x, int32_t y, uint32_t flags) = 0;
    // Returns the previous visibility.
    virtual bool ShowCursor(bool show) = 0;

    // Resources. shared must be null.
    virtual HRESULT CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                  D3DFORMAT fmt, D3DPOOL pool, IDirect3DTexture9** out,
                                  void* shared) = 0;
    // Faces are square, so one edge length is enough. In Direct3D 9 levels 0 asks for the full
    // chain: an edge of 256 gives 9 levels, 256 down to 1.
    virtual HRESULT CreateCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, D3DFORMAT fmt,
                                      D3DPOOL pool, IDirect3DCubeTexture9** out, void* shared) = 0;
    // The length is in bytes; d3d9_fvf_stride times the vertex count gives it for an FVF format.
    virtual HRESULT CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, D3DPOOL pool,
                                       IDirect3DVertexBuffer9** out, void* shared) = 0;
    virtual HRESULT CreateIndexBuffer(uint32_t length, uint32_t usage, D3DFORMAT fmt, D3DPOOL pool,
                                      IDirect3DIndexBuffer9** out, void* shared) = 0;
    virtual HRESULT CreateRenderTarget(uint32_t width, uint32_t height, D3DFORMAT fmt,
                                       D3DMULTISAMPLE_TYPE ms, uint32_t ms_quality, bool lockable,
                                       IDirect3DSurface9** out, void* shared) = 0;
    virtual HRESULT CreateDepthStencilSurface(uint32_t width, uint32_t height, D3DFORMAT fmt,
                                              D3DMULTISAMPLE_TYPE ms, uint32_t ms_quality,
                                              bool discard, IDirect3DSurface9** out,
                                              void* shared) = 0;
    virtual HRESULT CreateOffscreenPlainSurface(uint32_t width, uint32_t height, D3DFORMAT fmt,
                                                D3DPOOL pool, IDirect3DSurface9** out,
                                                void* shared) = 0;
    virtual HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                            IDirect3DVertexDeclaration9** out) = 0;
    // The program format is the back end's own.
    virtual HRESULT CreateVertexShader(const uint32_t* function, IDirect3DVertexShader9** out) = 0;
    virtual HRESULT CreatePixelShader(const uint32_t* function, IDirect3DPixelShader9** out) = 0;

    // Surface copies
    // Copies a render target into a SYSTEMMEM surface of the same size and format.
    virtual HRESULT GetRenderTargetData(IDirect3DSurface9* render_target,
                                        IDirect3DSurface9* dst) = 0;
    virtual HRESULT StretchRect(IDirect3DSurface9* src, const RECT* src_rect,
                                IDirect3DSurface9* dst, const RECT* dst_rect,
                                D3DTEXTUREFILTERTYPE filter) = 0;
    virtual HRESULT ColorFill(IDirect3DSurface9* surface, const RECT* rect, D3DCOLOR color) = 0;

    // Targets
    virtual HRESULT SetRenderTarget(uint32_t index, IDirect3DSurface9* surface) = 0;
    // Adds a reference, so code that saves and restores a target has to release it after setting
    // it back.
    virtual HRESULT GetRenderTarget(uint32_t index, IDirect3DSurface9** out) = 0;
    // Null unbinds the depth buffer.
    virtual HRESULT SetDepthStencilSurface(IDirect3DSurface9* surface) = 0;
    // D3DERR_NOTFOUND with *out null when none is bound.
    virtual HRESULT GetDepthStencilSurface(IDirect3DSurface9** out) = 0;

    // Frame
    virtual HRESULT BeginScene() = 0;
    virtual HRESULT EndScene() = 0;
    // count 0 and rects null: the whole viewport.
    virtual HRESULT Clear(uint32_t count, const D3DRECT* rects, uint32_t flags, D3DCOLOR color,
                          float z, uint32_t stencil) = 0;

    // Fixed-function state
    virtual HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) = 0;
    virtual HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) = 0;
    // In Direct3D 9 setting render target 0 resets the viewport to the whole target, so a smaller
    // viewport is set after it.
    virtual HRESULT SetViewport(const D3DVIEWPORT9* viewport) = 0;
    virtual HRESULT GetViewport(D3DVIEWPORT9* viewport) = 0;
    virtual HRESULT SetMaterial(const D3DMATERIAL9* material) = 0;
    virtual HRESULT GetMaterial(D3DMATERIAL9* material) = 0;
    virtual HRESULT SetLight(uint32_t index, const D3DLIGHT9* light) = 0;
    virtual HRESULT GetLight(uint32_t index, D3DLIGHT9* light) = 0;
    virtual HRESULT LightEnable(uint32_t index, bool enable) = 0;
    virtual HRESULT GetLightEnable(uint32_t index, bool* enable) = 0;
    // Plane a, b, c, d: points with a x + b y + c z + d >= 0 are kept.
    virtual HRESULT SetClipPlane(uint32_t index, const float* plane) = 0;
    virtual HRESULT GetClipPlane(uint32_t index, float* plane) = 0;
    virtual HRESULT SetRenderState(D3DRENDERSTATETYPE state, uint32_t value) = 0;
    virtual HRESULT GetRenderState(D3DRENDERSTATETYPE state, uint32_t* value) = 0;
    virtual HRESULT SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                                         uint32_t value) = 0;
    virtual HRESULT GetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                                         uint32_t* value) = 0;
    virtual HRESULT SetSamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type, uint32_t value) = 0;
    virtual HRESULT GetSamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type,
                                    uint32_t* value) = 0;
    virtual HRESULT SetTexture(uint32_t stage, IDirect3DBaseTexture9* texture) = 0;
    virtual HRESULT GetTexture(uint32_t stage, IDirect3DBaseTexture9** out) = 0;

    // Vertex input and programs
    virtual HRESULT SetFVF(uint32_t fvf) = 0;
    virtual HRESULT GetFVF(uint32_t* fvf) = 0;
    virtual HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* decl) = 0;
    virtual HRESULT GetVertexDeclaration(IDirect3DVertexDeclaration9** out) = 0;
    virtual HRESULT SetStreamSource(uint32_t stream, IDirect3DVertexBuffer9* vb, uint32_t offset,
                                    uint32_t stride) = 0;
    virtual HRESULT GetStreamSource(uint32_t stream, IDirect3DVertexBuffer9** out, uint32_t* offset,
                                    uint32_t* stride) = 0;
    virtual HRESULT SetIndices(IDirect3DIndexBuffer9* ib) = 0;
    virtual HRESULT GetIndices(IDirect3DIndexBuffer9** out) = 0;
    virtual HRESULT SetVertexShader(IDirect3DVertexShader9* shader) = 0;
    virtual HRESULT GetVertexShader(IDirect3DVertexShader9** out) = 0;
    virtual HRESULT SetPixelShader(IDirect3DPixelShader9* shader) = 0;
    virtual HRESULT GetPixelShader(IDirect3DPixelShader9** out) = 0;
    // Constants are counted in registers of four values.
    virtual HRESULT SetVertexShaderConstantF(uint32_t start, const float* data, uint32_t count) = 0;
    virtual HRESULT SetVertexShaderConstantI(uint32_t start, const int32_t* data,
                                             uint32_t count) = 0;
    virtual HRESULT SetVertexShaderConstantB(uint32_t start, const int32_t* data,
                                             uint32_t count) = 0;
    virtual HRESULT SetPixelShaderConstantF(uint32_t start, const float* data, uint32_t count) = 0;
    virtual HRESULT SetPixelShaderConstantI(uint32_t start, const int32_t* data,
                                            uint32_t count) = 0;
    virtual HRESULT SetPixelShaderConstantB(uint32_t start, const int32_t* data,
                                            uint32_t count) = 0;

    // Draws. Counts are primitives, not vertices.
    virtual HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, uint32_t start_vertex,
                                  uint32_t primitive_count) = 0;
    // base_vertex is added to each index: index 5 with base 100 reads vertex 105. min_index and
    // num_vertices give the range used, before that addition.
    virtual HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, int32_t base_vertex,
                                         uint32_t min_index, uint32_t num_vertices,
                                         uint32_t start_index, uint32_t primitive_count) = 0;
    // Reads vertices from the caller's memory instead of a buffer; in Direct3D 9 the call leaves
    // stream 0 unset, so SetStreamSource has to follow before the next buffered draw.
    virtual HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t primitive_count,
                                    const void* vertices, uint32_t stride) = 0;
};

// The adapter list and device factory.
class IDirect3D9 : public IUnknown
{
public:
    virtual uint32_t GetAdapterCount() = 0;
    virtual HRESULT GetAdapterIdentifier(uint32_t adapter, uint32_t flags,
                                         D3DADAPTER_IDENTIFIER9* id) = 0;
    // Bounds the mode argument of EnumAdapterModes, which runs from 0 to this count minus 1 for
    // the same format.
    virtual uint32_t GetAdapterModeCount(uint32_t adapter, D3DFORMAT fmt) = 0;
    virtual HRESULT EnumAdapterModes(uint32_t adapter, D3DFORMAT fmt, uint32_t mode,
                                     D3DDISPLAYMODE* out) = 0;
    // The desktop mode.
    virtual HRESULT GetAdapterDisplayMode(uint32_t adapter, D3DDISPLAYMODE* out) = 0;
    virtual HRESULT CheckDeviceType(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapter_fmt,
                                    D3DFORMAT back_buffer_fmt, bool windowed) = 0;
    // Asks before creation whether the format can serve as that usage and resource type;
    // D3DUSAGE_QUERY_FILTER adds the question of filtering.
    virtual HRESULT CheckDeviceFormat(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapter_fmt,
                                      uint32_t usage, D3DRESOURCETYPE rtype,
                                      D3DFORMAT check_fmt) = 0;
    virtual HRESULT CheckDeviceMultiSampleType(uint32_t adapter, D3DDEVTYPE type,
                                               D3DFORMAT surface_fmt, bool windowed,
                                               D3DMULTISAMPLE_TYPE ms,
                                               uint32_t* quality_levels) = 0;
    virtual HRESULT CheckDepthStencilMatch(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapter_fmt,
                                           D3DFORMAT render_target_fmt, D3DFORMAT depth_fmt) = 0;
    virtual HRESULT GetDeviceCaps(uint32_t adapter, D3DDEVTYPE type, D3DCAPS9* caps) = 0;
    // May change pp (a back-buffer count it cannot give) and still fail.
    virtual HRESULT CreateDevice(uint32_t adapter, D3DDEVTYPE type, plat::WindowHandle focus_window,
                                 uint32_t behavior_flags, D3DPRESENT_PARAMETERS* pp,
                                 IDirect3DDevice9** out) = 0;
};

// ---------------------------------------------------------------------------
// Choosing the back end

// The object of the chosen back end (released by the caller), or null when
// sdk_version is not D3D_SDK_VERSION. `gl` when a display exists, `null`
// when headless; `gl` falling back to `null` when it cannot start.
IDirect3D9* Direct3DCreate9(uint32_t sdk_version);

enum class D3D9Backend
{
    // Only a request: d3d9_chosen_backend() resolves it to null when headless and to gl otherwise,
    // and never returns it.
    automatic,
    gl,
    null,
};
// Forces the back end of later Direct3DCreate9 calls (tests); automatic
// restores the choice by display.
void d3d9_force_backend(D3D9Backend backend);
// The back end that Direct3DCreate9 would pick now.
D3D9Backend d3d9_chosen_backend();
