// A chapter text as the tutorial parses it: the pages stay within their
// bound, and the tutorial walks them to the end, laying each window out on
// a small and a large screen without leaving it.
#include "FuzzSupport.h"

#include "flow/Game.h"
#include "flow/Tutorial.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    fuzz::guarded([&] {
        std::vector<TutorialPage> pages;
        parse_tutorial_text(reinterpret_cast<const char*>(data), size, pages);
        if (pages.size() > size_t(Tutorial::max_pages))
            std::abort();
        game.scenario = 1 + (size ? data[0] % 9 : 0);
        tutorial.init();
        tutorial.pages = pages;
        for (int32_t i = 0; i <= Tutorial::max_pages; ++i) {
            tutorial.next_page();
            if (!tutorial.page_open())
                break;
            for (const bool big : {true, false}) {
                tutorial.layout_window(big, big ? 1024 : 800, big ? 768 : 600, 3, 16);
                if (tutorial.x2 > (big ? 1023 : 799) || tutorial.y2 > (big ? 767 : 599))
                    std::abort();
            }
        }
        tutorial.init();
        game.scenario = 0;
    });
    return 0;
}
