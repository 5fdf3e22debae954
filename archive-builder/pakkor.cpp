// PAKKOR: command line, the build of an archive and its entries.
// The archive is written into a temporary file beside the output and put in its place only
// when complete, so a failed build never leaves a broken archive under the output name. An
// output that is a symbolic link keeps being one: the file it names is replaced.
#include "pakkor.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

Options options;
std::vector<std::string> exclusion_list;
std::string output_name;

namespace {

const char* const usage_lines[] = {
    "PAKKOR version 1.0",
    "",
    "PAKKOR - build resource with data name index",
    "",
    "Syntax : PAKKOR <Data File> Resource File [-N]",
    "",
    "<Data File>     - file name of the data files, can be wildcard file spec.",
    "<Resource File> - name of the output resource file, extension required.",
    "",
    "[-N] - Write a NULL terminator at the end of each data block.",
    "[-L] - Remove all text new line control characters",
    "[-E] - Include file extension",
    "[-R] - Recursive scan subdirectories",
    "[-S] - sorting the file first before adding to the resource",
    "add <exclude.sys> for excluding files name list",
    "[-U] - Unpack resource file < extension >",
};

enum AddResult
{
    added,
    read_failed,
    too_large
};

void print_too_large()
{
    std::printf("Resource file too large (over 2 GB).");
}

char upper(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - ('a' - 'A')) : c;
}

// "SUB\\NAME.EXT" -> "SUB\\", "NAME", ".EXT"; the extension starts at the name's last dot.
void split_path(const char* path, std::string& folder, std::string& base, std::string& ext)
{
    std::string all = path;
    size_t slash = all.rfind('\\');
    size_t name_at = slash == std::string::npos ? 0 : slash + 1;
    folder = all.substr(0, name_at);
    std::string name = all.substr(name_at);
    size_t dot = name.rfind('.');
    base = name.substr(0, dot);
    ext = dot == std::string::npos ? std::string() : name.substr(dot);
}

bool read_all(int fd, char* buf, size_t len)
{
    return transfer_all(len, [&](size_t done, size_t n) { return ::read(fd, buf + done, n); });
}

bool write_all(int fd, const char* buf, size_t len, int64_t at)
{
    return transfer_all(len, [&](size_t done, size_t n) {
        return ::pwrite(fd, buf + done, n, off_t(at + int64_t(done)));
    });
}

// The archive's data area, written in large pieces: most data files are small.
class OutBuffer
{
public:
    explicit OutBuffer(int fd, int64_t at) : fd_(fd), at_(at) { buf_.reserve(capacity); }

    bool put(const char* data, size_t len)
    {
        if (buf_.size() + len > capacity && !flush())
            return false;
        if (len >= capacity) {
            if (!write_all(fd_, data, len, at_))
                return false;
            at_ += int64_t(len);
            return true;
        }
        buf_.insert(buf_.end(), data, data + len);
        return true;
    }
    bool flush()
    {
        bool ok = write_all(fd_, buf_.data(), buf_.size(), at_);
        at_ += int64_t(buf_.size());
        buf_.clear();
        return ok;
    }
    // Copies len bytes of in, from its current position, after what is
    // buffered, inside the kernel; false when the system cannot (nothing is
    // copied then) and on an error or an early end (failed set).
    bool copy_direct(int in, int64_t len, bool& failed)
    {
        failed = false;
        if (!flush()) {
            failed = true;
            return false;
        }
        int64_t done = 0;
        while (done < len) {
            loff_t out_at = at_;
            ssize_t n = ::copy_file_range(in, nullptr, fd_, &out_at, size_t(len - done), 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && done == 0 &&
                (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP ||
                 errno == EBADF))
                return false;
            if (n <= 0) {
                failed = true;
                return false;
            }
            done += n;
            at_ += n;
        }
        return true;
    }

private:
    static constexpr size_t capacity = 4 * COPY_BLOCK;
    int fd_;
    int64_t at_;
    std::vector<char> buf_;
};

void make_entry_name(const char* path, char* name)
{
    std::string folder, base, ext;
    split_path(path, folder, base, ext);
    std::string n;
    if (options.p)
        n += folder.substr(0, NAME_CHARS);
    n += base.substr(0, NAME_CHARS - n.size());
    if (options.e)
        n += ext.substr(0, NAME_CHARS - n.size());
    std::transform(n.begin(), n.end(), name, upper);
    name[NAME_CHARS] = 0;
}

// From this size a data file is copied inside the kernel.
constexpr int64_t direct_copy_from = 1 << 20;

// Appends one data file at pos and fills its index entry.
AddResult add_file(const ListedFile& file, ResIndexEntry& entry, OutBuffer& out, int64_t& pos,
                   std::vector<char>& buf)
{
    int in = file.native.empty() ? -1 : ::open(file.native.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return read_failed;
    make_entry_name(file.path, entry.name);
    entry.offset = int32_t(pos);

    int64_t left = file_length(in);
    AddResult result = left < 0 ? read_failed : added;
    // Without "-L" the size is known in advance: refuse before copying anything.
    if (result == added && !options.l && pos + left + (options.n ? 1 : 0) > ARCHIVE_LIMIT)
        result = too_large;
    // Large files go file to file inside the kernel, without passing here.
    if (result == added && !options.l && left >= direct_copy_from) {
        bool failed = false;
        if (out.copy_direct(in, left, failed)) {
            pos += left;
            left = 0;
        } else if (failed) {
            result = read_failed;
        }
    }
    while (result == added && left > 0) {
        size_t block = size_t(std::min<int64_t>(left, COPY_BLOCK));
        if (!read_all(in, buf.data(), block)) {
            result = read_failed;
            break;
        }
        left -= int64_t(block);
        if (options.l) {
            char* end = buf.data();
            for (size_t i = 0; i < block; ++i) {
                char c = buf[i];
                if (c != '\n')
                    *end++ = c == '\r' ? ' ' : c;
            }
            block = size_t(end - buf.data());
        }
        if (pos + int64_t(block) > ARCHIVE_LIMIT)
            result = too_large;
        else if (block > 0 && !out.put(buf.data(), block))
            result = read_failed;
        else
            pos += int64_t(block);
    }
    if (result == added && options.n) {
        const char zero = 0;
        if (pos + 1 > ARCHIVE_LIMIT)
            result = too_large;
        else if (!out.put(&zero, 1))
            result = read_failed;
        else
            ++pos;
    }
    ::close(in);
    return result;
}

// One question; 'y', 'n' or 'a'.
char ask_duplicate(const std::string& base)
{
    for (;;) {
        std::printf("\nDuplicate file \"%s\" found, continue ? [Yes/No/All]", base.c_str());
        std::fflush(stdout);
        for (;;) {
            char c;
            ssize_t got = ::read(STDIN_FILENO, &c, 1);
            if (got < 0 && errno == EINTR)
                continue;
            // Nobody left to answer (no input, end of input): keep every file, as "All".
            if (got <= 0)
                return 'a';
            if (c == '\n')
                continue;
            if (c == 'y' || c == 'Y')
                return 'y';
            if (c == 'a' || c == 'A')
                return 'a';
            if (c == 'n' || c == 'N')
                return 'n';
            break;
        }
    }
}

// Asks about every pair of files of one base name, in list order; false when abandoned.
bool duplicate_question(const std::vector<ListedFile>& list)
{
    std::vector<std::string> bases(list.size());
    std::unordered_map<std::string, std::vector<size_t>> by_base;
    for (size_t i = 0; i < list.size(); ++i) {
        std::string folder, ext;
        split_path(list[i].path, folder, bases[i], ext);
        by_base[bases[i]].push_back(i);
    }
    for (size_t i = 0; i < list.size(); ++i) {
        for (size_t j : by_base[bases[i]]) {
            if (j <= i)
                continue;
            char answer = ask_duplicate(bases[i]);
            if (answer == 'n')
                return false;
            if (answer == 'a')
                return true;
        }
    }
    return true;
}

// The file the archive replaces: out itself, or the file that a symbolic link (or a chain of
// them) at out finally names, so that the link stays a link.
std::string final_target(const std::string& out)
{
    std::string path = out;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        std::vector<char> text(size_t(st.st_size > 0 ? st.st_size : 255) + 1);
        ssize_t n = ::readlink(path.c_str(), text.data(), text.size() - 1);
        if (n <= 0)
            return path;
        std::string link(text.data(), size_t(n));
        size_t slash = path.rfind('/');
        path =
            link[0] == '/' || slash == std::string::npos ? link : path.substr(0, slash + 1) + link;
    }
    return path;
}

// Whether an archive can be written at target: a folder there cannot be replaced, and a file
// or folder without any write permission is left alone, whoever runs the tool.
bool writable_place(const std::string& target)
{
    struct stat st;
    if (::stat(target.c_str(), &st) == 0 &&
        (S_ISDIR(st.st_mode) || (st.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0))
        return false;
    size_t slash = target.rfind('/');
    std::string folder = slash == std::string::npos ? "."
                         : slash == 0               ? "/"
                                                    : target.substr(0, slash);
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & 0222) != 0 &&
           ::access(folder.c_str(), W_OK | X_OK) == 0;
}

// Puts the finished temp in place of target in one step. An old archive is swapped out rather
// than renamed over: renaming over a file makes the file system start writing the whole new
// archive to disk before the call returns, which doubled a large build's time. The old
// archive, now under the temp's name, is then deleted.
bool replace_with(const std::string& temp, const std::string& target)
{
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
        ::unlink(temp.c_str());
        return true;
    }
    // No old archive, or a file system that cannot swap.
    return ::rename(temp.c_str(), target.c_str()) == 0;
}

mode_t creation_mode()
{
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

int build(const char* spec, const char* out)
{
    output_name = out;
    read_list_file("exclude.sys", exclusion_list);
    std::vector<std::string> named;
    bool by_list = read_list_file("filename.sys", named);

    // One walk lists the files; their count is the list's length.
    std::vector<ListedFile> list;
    if (by_list)
        list_named(named, list);
    else
        list_top(spec, list);
    if (list.empty()) {
        std::printf("Data files no found.");
        return 1;
    }
    if (options.s && list.size() > 1) {
        std::stable_sort(list.begin(), list.end(), [](const ListedFile& a, const ListedFile& b) {
            return compare_names(a.path, b.path) < 0;
        });
    }
    int64_t count = int64_t(list.size());
    if (header_size(count) > ARCHIVE_LIMIT) {
        print_too_large();
        return 1;
    }

    // Nothing is written before the question is answered: abandoning leaves all as it was.
    std::string target = final_target(out);
    if (!writable_place(target)) {
        std::printf("Output file opening error.");
        return 1;
    }
    if (options.r && !duplicate_question(list))
        return 1;
    std::string temp = target + ".XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        std::printf("Output file opening error.");
        return 1;
    }
    ::fchmod(fd, creation_mode());
    auto fail = [&](int code) {
        ::close(fd);
        ::unlink(temp.c_str());
        return code;
    };

    std::vector<ResIndexEntry> index(size_t(count) + 1);
    std::memset(index.data(), 0, index.size() * sizeof(ResIndexEntry));
    int64_t pos = header_size(count);
    std::vector<char> buf(COPY_BLOCK);
    OutBuffer data(fd, pos);
    for (size_t i = 0; i < list.size(); ++i) {
        AddResult result = add_file(list[i], index[i], data, pos, buf);
        if (result == read_failed)
            std::printf("Error reading file %s.", list[i].path);
        if (result == too_large)
            print_too_large();
        if (result != added)
            return fail(1);
    }
    if (!data.flush()) {
        std::printf("Error writing file %s.", out);
        return fail(1);
    }
    index.back().offset = int32_t(pos);

    int32_t stored_count = int32_t(count);
    bool written = write_all(fd, reinterpret_cast<const char*>(&stored_count), 4, 0) &&
                   write_all(fd, reinterpret_cast<const char*>(index.data()),
                             index.size() * sizeof(ResIndexEntry), 4);
    if (!written) {
        std::printf("Error writing file %s.", out);
        return fail(1);
    }
    if (::close(fd) != 0 || !replace_with(temp, target)) {
        ::unlink(temp.c_str());
        std::printf("Error writing file %s.", out);
        return 1;
    }
    std::printf("Building completed.\n");
    return 0;
}

} // namespace

// Order of "-S": the whole listed path, letters compared in lower case.
int compare_names(const char* a, const char* b)
{
    auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : int(c); };
    for (; *a && fold(*a) == fold(*b); ++a, ++b) {
    }
    return fold(*a) - fold(*b);
}

int64_t file_length(int fd)
{
    struct stat st;
    return ::fstat(fd, &st) == 0 ? int64_t(st.st_size) : -1;
}

int main(int argc, char** argv)
{
    if (argc < 3) {
        for (const char* line : usage_lines)
            std::printf("%s\n", line);
        return 0;
    }
    std::printf("Building resource files now......\n");
    // Options are found anywhere inside the arguments, the output name included.
    for (int i = 2; i < argc; ++i) {
        const char* arg = argv[i];
        options.n |= std::strstr(arg, "-N") != nullptr;
        options.l |= std::strstr(arg, "-L") != nullptr;
        options.e |= std::strstr(arg, "-E") != nullptr;
        options.r |= std::strstr(arg, "-R") != nullptr;
        options.s |= std::strstr(arg, "-S") != nullptr;
        options.p |= std::strstr(arg, "-P") != nullptr;
        if (std::strstr(arg, "-U"))
            options.unpack_pos = i;
    }
    int rc;
    if (options.unpack_pos) {
        int ext_at = options.unpack_pos + 1;
        rc = unpack_archive(argv[1], ext_at < argc ? argv[ext_at] : nullptr);
    } else {
        rc = build(argv[1], argv[2]);
    }
    std::fflush(stdout);
    return rc;
}
