// A sector's road graph: the same bytes read as a ".roa" image and as the
// text form, then walked through its links and written back.
#include "FuzzSupport.h"

#include "enpath/PathNodesp.h"
#include "ilib/Filemem.h"
#include "ilib/Filetxt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    fuzz::guarded([&] {
        for (int form = 0; form < 2; ++form) {
            PathNodesp graph;
            graph.init_lists();
            if (form == 0) {
                Filemem in;
                in.attach_memory(data, static_cast<int32_t>(size), 0, 0);
                graph.read_roa(in);
            } else {
                Filetxt in;
                in.open_memory(data, static_cast<int32_t>(size));
                graph.load(in);
            }
            for (int32_t i = 1; i <= graph.node_count(); ++i) {
                const PathNode* n = graph.get_node(i);
                for (int16_t k = 0; k < n->link_count; ++k)
                    graph.find_link(n, n->neighbours[k]);
                graph.next_spawn_node(i, PathNodesp::spawn_walker);
            }
            for (int32_t i = 1; i <= graph.link_count(); ++i) {
                const PathLink* l = graph.get_link(i);
                graph.find_link_by_nodes(l->a->number, l->b->number);
            }
        }
    });
    return 0;
}
