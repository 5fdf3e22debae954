#include "rooms/Layout.h"

PtrArray layout_array(50, 0, PtrArray::kind_of<Layout>());
