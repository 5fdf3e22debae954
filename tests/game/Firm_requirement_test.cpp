// The requirement check: only hotels and the spa judge, a shortfall records
// one opinion and costs the first floor's or the layout's ratings, and the
// plain checks of rooms, services, sizes and prices.
#include "FirmFixture.h"

#include "firms/Opinion.h"
#include "firms/Service.h"
#include "ilib/Misc.h"

namespace {

using firm_test::FirmFixture;
using firm_test::FirmText;

class RequirementTest : public FirmFixture
{
protected:
    std::vector<OpinionRecord> types;
    std::vector<OpinionNRecord> texts;

    void SetUp() override
    {
        FirmFixture::SetUp();
        types.resize(Opinion::type_count);
        for (int32_t t = 1; t <= Opinion::type_count; ++t) {
            OpinionRecord& r = types[static_cast<size_t>(t - 1)];
            r = OpinionRecord{};
            r.head.number = static_cast<uint16_t>(t);
            r.letter = 'C';
            r.weight = 4.0f;
        }
        opinion_res.records = reinterpret_cast<uint8_t*>(types.data());
        opinion_res.count = Opinion::type_count;
        OpinionList::clear();
    }
    void TearDown() override
    {
        OpinionList::clear();
        opinion_res.records = nullptr, opinion_res.count = 0;
        opinion_n_res.records = nullptr, opinion_n_res.count = 0;
        layout_list.free();
        FirmFixture::TearDown();
    }
    void text(int32_t type, int32_t place)
    {
        OpinionNRecord r{};
        r.head.number = static_cast<uint16_t>(texts.size() + 1);
        r.type = type, r.place = place;
        texts.push_back(r);
        opinion_n_res.records = reinterpret_cast<uint8_t*>(texts.data());
        opinion_n_res.count = static_cast<int32_t>(texts.size());
    }
    Firm& firm_of(const char* type)
    {
        FirmText t;
        t.type = type;
        return make(t);
    }
    int32_t live() const
    {
        int32_t c = 0;
        for (int32_t n = 1; n <= OpinionList::count(); ++n)
            c += OpinionList::get(n) ? 1 : 0;
        return c;
    }
};

TEST_F(RequirementTest, OnlyTheSpaAndHotelsJudge)
{
    text(9, 5);
    const struct
    {
        const char* type;
        int32_t answer;
    } cases[] = {{"SPA", 1}, {"HOTEL2", 1}, {"HOTEL6", 1}, {"KIND7", 0}, {"PLAIN8", 0}};
    for (const auto& c : cases) {
        OpinionList::clear();
        Firm& f = firm_of(c.type);
        EXPECT_EQ(f.check_requirement(9, 5, 0, 0, 0), c.answer) << c.type;
        EXPECT_EQ(live(), c.answer) << c.type;
    }
}

TEST_F(RequirementTest, AFirmLevelShortfallRecordsOnceAndCostsTheFirstFloorsRating)
{
    text(9, 5);
    Firm& f = firm_of("HOTEL2");
    ASSERT_EQ(f.check_requirement(9, 5, 0, 0, 0), 1);
    ASSERT_EQ(live(), 1);
    const Opinion& o = *OpinionList::get(1);
    EXPECT_EQ(o.firm, f.number);
    EXPECT_EQ(o.type, 9);
    EXPECT_EQ(o.code, 5);
    EXPECT_FLOAT_EQ(+f.adjustments[14], -4.0f);
    EXPECT_EQ(f.check_requirement(9, 5, 0, 0, 0), 1);
    EXPECT_EQ(live(), 1) << "the same complaint merges";
    EXPECT_FLOAT_EQ(+f.adjustments[14], -8.0f) << "but costs again";
}

TEST_F(RequirementTest, AMissingTextLeavesNoOpinionButTheAnswerStands)
{
    Firm& f = firm_of("HOTEL2");
    EXPECT_EQ(f.check_requirement(9, 5, 0, 0, 0), 1);
    EXPECT_EQ(live(), 0);
}

TEST_F(RequirementTest, AClosedServiceFallsShortAndAnOpenOneOrNoneDoesNot)
{
    Firm& f = firm_of("HOTEL2");
    service_res.loaded = 1;
    for (int i = 0; i < 2; ++i) {
        service_res.append(nullptr, 0, 0);
        f.add_service(service_res.count);
    }
    f.get_service(2)->open();
    EXPECT_EQ(f.check_requirement(15, 1, 0, 0, 0), 1);
    EXPECT_EQ(f.check_requirement(15, 2, 0, 0, 0), 0);
    EXPECT_EQ(f.check_requirement(15, 3, 0, 0, 0), 0) << "past the firm's services";
    EXPECT_EQ(f.check_requirement(15, 0, 0, 0, 0), 0);
}

TEST_F(RequirementTest, APriceAboveTheDrawFallsShortInTheLayout)
{
    Firm& f = firm_of("HOTEL2");
    Layout& l = layout(f, 2, 1);
    const float impression = l.impression;
    const struct
    {
        int32_t price, answer;
    } cases[] = {{1, 0}, {7, 0}, {11, 1}, {200, 1}};
    for (const auto& c : cases) {
        l.price = c.price;
        misc.set_seed(7);
        EXPECT_EQ(f.check_requirement(19, 0, l.number, 0, 0), c.answer) << c.price;
    }
    EXPECT_LT(+l.impression, impression) << "the layout's own rating pays";
}

TEST_F(RequirementTest, AnItemBetterThanNoExpectationOnlyGains)
{
    Firm& f = firm_of("HOTEL2");
    for (int32_t type : {1, 2, 5, 6})
        EXPECT_EQ(f.check_requirement(type, 3, 0, 0, 0), 0) << "no item: nothing" << type;
    EXPECT_EQ(live(), 0);
}

} // namespace
