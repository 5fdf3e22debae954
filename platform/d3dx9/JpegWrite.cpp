/*
 * Both public functions funnel into one compress routine that pulls rows through the caller's fill
 * callback and hands them to libjpeg one at a time. Library errors come back through longjmp, are
 * turned into a message and end as a false return.
 */
#include "d3dx9/JpegWrite.h"

#include <csetjmp>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

namespace plat {

namespace {

// mgr must stay the first member: libjpeg keeps only a pointer to it, and error_exit casts that
// pointer back to reach jump.
struct JpegError
{
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

// Must not return, since libjpeg assumes control never comes back; its default handler would exit
// the process.
[[noreturn]] void error_exit(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}

void no_message(j_common_ptr) {}

// Nothing with a destructor lives between setjmp and a longjmp: the row
// buffer and the memory destination are plain blocks.
bool compress(FILE* file, unsigned char** mem, unsigned long* mem_size, const JpegImage& image,
              char* error, size_t error_size)
{
    if (!image.fill)
        return false;
    jpeg_compress_struct c;
    JpegError err;
    // Zeroed so that jpeg_destroy_compress copes with an error raised before jpeg_create_compress
    // has set up its memory manager.
    std::memset(&c, 0, sizeof c);
    c.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = error_exit;
    err.mgr.output_message = no_message;
    // Sized from the width: any width the library takes fits.
    uint8_t* volatile row = static_cast<uint8_t*>(std::malloc(size_t(image.width) * 3 + 3));
    if (!row)
        return false;
    // Reached a second time, with a non-zero result, when error_exit jumps; row was allocated
    // before this point, so it can be freed here.
    if (setjmp(err.jump)) {
        if (error && error_size) {
            char text[JMSG_LENGTH_MAX];
            err.mgr.format_message(reinterpret_cast<j_common_ptr>(&c), text);
            std::snprintf(error, error_size, "%s", text);
        }
        jpeg_destroy_compress(&c);
        std::free(row);
        return false;
    }
    jpeg_create_compress(&c);
    if (file)
        jpeg_stdio_dest(&c, file);
    else
        jpeg_mem_dest(&c, mem, mem_size);
    c.image_width = image.width;
    c.image_height = image.height;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, image.quality, TRUE);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        image.fill(c.next_scanline, row, image.context);
        JSAMPROW r = row;
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::free(row);
    return true;
}

} // namespace

bool jpeg_write_file(FILE* file, const JpegImage& image, char* error, size_t error_size)
{
    return file && compress(file, nullptr, nullptr, image, error, error_size);
}

// Replaces out only on success; a failed call leaves its old contents.
bool jpeg_write_memory(std::vector<uint8_t>& out, const JpegImage& image, char* error,
                       size_t error_size)
{
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    const bool ok = compress(nullptr, &mem, &size, image, error, error_size);
    if (ok)
        out.assign(mem, mem + size);
    std::free(mem); // the library's block, also after a failure
    return ok;
}

} // namespace plat
