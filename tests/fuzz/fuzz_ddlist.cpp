// A drop-down list's entry file read into a list of fixed slots, once
// loaded (the slots re-made for the count) and once appended: the list
// keeps its bounds, every slot stays terminated, and it still draws.
#include "FuzzSupport.h"

#include "en2d/DDList2D.h"
#include "ilib/Filetxt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    fuzz::guarded([&] {
        for (int append = 0; append < 2; ++append) {
            DDList2D l;
            l.setup(0, 0, 100, 10, 4, 8, 0, 0, 0, 0, 0, nullptr, nullptr, 0, 0, 1, -1, -1, -1, -1,
                    nullptr, nullptr);
            l.set_key("KEY");
            Filetxt f;
            f.open_memory(data, static_cast<int32_t>(size));
            if (append)
                l.append_items(f, 1);
            else
                l.load_items(f, 0);
            // A count of 0 leaves no slots under the rows it had.
            if (l.capacity < 0 || l.item_count < 0 || l.item_count > l.capacity ||
                l.visible_rows < 0 || (l.capacity > 0 && l.visible_rows > l.capacity))
                __builtin_trap();
            for (int i = 0; i < l.capacity; ++i)
                if (std::strlen(l.item(i)) > 32)
                    __builtin_trap();
            l.handle_mouse(0, 0, -1, 0, 0, 0, 0);
            l.open();
            l.draw(3, 7);
        }
    });
    return 0;
}
