// The firm kinds that the firm type id of a firm row makes (Firm::create):
// 1 the spa centre, 2..6 the hotels, 7 the outdoor kind, 8 the plain Firm.
// FirmKindUnused exists beside them but no type id makes it. Each is the
// firm record with its own table of operations (the hotel kind adds one
// byte, saved with the record, and runs the stays, DuzavFirm.h); until the
// guests' judgement gives the other kinds their own operations, they run
// the firm's.
#pragma once

#include "firms/DuzavFirm.h"
#include "firms/Firm.h"

#include <cstdint>

class SpaFirm : public Firm
{};

class FirmKind7 : public Firm
{};

class FirmKindUnused : public Firm
{};
