// The saved images of firms, groups, staff records and rosters, services,
// campaigns and passes: each is written, read into a fresh object and
// written again byte for byte; an image with a count or index out of range
// is refused by name and leaves the object it was read into as it was.
#include "FirmFixture.h"

#include "firms/FirmKinds.h"
#include "support/TempDir.h"

#include "ilib/File.h"

#include <fstream>
#include <functional>
#include <iterator>

namespace {

using firm_test::FirmFixture;
using firm_test::FirmText;

// Every image here goes through a real file in the test's temporary directory: written() saves an
// object and hands back the bytes, read() puts bytes in a file and loads them, and round_trip()
// joins the two. The refusal tests spoil a copy of a good image between these steps, so that just
// one thing is wrong with it.
class FirmImagesTest : public FirmFixture
{
protected:
    TempDir dir;

    std::string path(const char* name) const { return dir.path() + "/" + name; }
    template <class T> std::vector<uint8_t> written(const T& object, const char* name)
    {
        {
            // The inner block ends the File's life before the stream below opens the same path, so
            // the bytes are read back from a finished file.
            File f;
            EXPECT_TRUE(f.create(path(name).c_str(), 0, 1));
            EXPECT_EQ(object.save(f), 1);
        }
        std::ifstream in(path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void put(const std::vector<uint8_t>& bytes, const char* name)
    {
        std::ofstream out(path(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    // Gives back load's own result, 1 for an image taken and 0 for one refused, so that tests of
    // both kinds can use it.
    template <class T> int read(T& object, const std::vector<uint8_t>& bytes)
    {
        put(bytes, "in.sav");
        File f;
        EXPECT_TRUE(f.open(path("in.sav").c_str(), 0, 1));
        return object.load(f);
    }
    // Written, read into a fresh T and written again: the same bytes.
    template <class T> std::vector<uint8_t> round_trip(const T& object, T& fresh)
    {
        const std::vector<uint8_t> first = written(object, "a.sav");
        EXPECT_EQ(read(fresh, first), 1);
        // Equal bytes show only that load and save agree with each other; the tests therefore also
        // check single fields of the fresh object.
        EXPECT_EQ(written(fresh, "b.sav"), first);
        return first;
    }
};

// A value at its offset of the image's record, behind the 16-bit block length.
template <class T> void put_at(std::vector<uint8_t>& bytes, size_t offset, T v)
{
    // The 2 steps over the block length. The type of v decides how many bytes are overwritten:
    // int16_t{101} replaces two, a plain 11 replaces four. It must fit the field, and nothing
    // checks that the offset lies inside the vector.
    std::memcpy(bytes.data() + 2 + offset, &v, sizeof v);
}

TEST_F(FirmImagesTest, AnInitialisedHotelRoundTripsWithItsParts)
{
    // The two service rows are in place before the firm is made; the service count of 2 checked
    // below rests on them.
    service_res.loaded = 1;
    for (int i = 0; i < 2; ++i)
        service_res.append(nullptr, 0, 0);
    FirmText t;
    t.floors = {"F1", "F2"};
    Firm& f = make(t);
    f.set_name("Harbour Inn");
    f.set_position(10.0f, 20.0f, 30.0f);
    f.adjust_rating(4, 12.5f);
    f.awareness[3] = 44;
    f.enqueue_customer(7);
    f.add_unit(9);
    AdCampaign c;
    c.set(static_cast<int16_t>(f.number), 2, 4, 9000, 2, 0);
    f.campaigns->add(c);
    // The cast holds only because the default row type, HOTEL2, makes a DuzavFirm. Its extra byte
    // is what sets this record apart from the 1609 bytes of a plain firm.
    static_cast<DuzavFirm&>(f).extra = 0x5A;
    DuzavFirm fresh;
    // T is named because f is a Firm& and fresh a DuzavFirm, from which no single T could be
    // deduced. Saving and loading thus go through the base type, and the hotel's byte must still
    // come through.
    const std::vector<uint8_t> bytes = round_trip<Firm>(f, fresh);
    // The block length is stored low byte first: 74 | 6 << 8 is 1610.
    EXPECT_EQ(bytes[0] | bytes[1] << 8, 1610); // the record and the hotel's byte
    EXPECT_STREQ(fresh.name, "Harbour Inn");
    EXPECT_EQ(fresh.extra, 0x5A);
    EXPECT_EQ(fresh.floor_count(), 2);
    EXPECT_EQ(fresh.waiting_number(1), 7);
    EXPECT_EQ(fresh.service_count(), 2);
    // The test starts no pass itself; the three come with the firm as make() sets it up.
    EXPECT_EQ(fresh.pass_count, 3);
    EXPECT_EQ(fresh.get_pass(3)->kind, TimedRecord::kind_uses);
    EXPECT_EQ(fresh.ad_campaign_count(), 1);
    EXPECT_EQ(fresh.get_ad_campaign(1)->budget, 9000);
    ASSERT_TRUE(fresh.staff_roster);
    EXPECT_EQ(fresh.staff_roster->pay_level, 100);
    EXPECT_TRUE(fresh.inbox);
    EXPECT_TRUE(fresh.packages);
    // The parts read belong to the fresh firm alone.
    fresh.initialised = 0;
}

TEST_F(FirmImagesTest, APlainFirmsRecordIs1609Bytes)
{
    FirmText t;
    t.type = "PLAIN8";
    Firm& f = make(t);
    Firm fresh;
    const std::vector<uint8_t> bytes = round_trip(f, fresh);
    EXPECT_EQ(bytes[0] | bytes[1] << 8, 1609);
    // fresh now carries the same numbers as f, which stays listed until TearDown, so it must not
    // still be marked initialised when it is destroyed.
    fresh.initialised = 0;
}

TEST_F(FirmImagesTest, AFirmImageOutOfRangeIsRefusedByNameAndChangesNothing)
{
    Firm& f = make(FirmText{});
    const std::vector<uint8_t> good = written(static_cast<const Firm&>(f), "good.sav");
    struct Case
    {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> spoil;
    };
    // The pass count is spoilt both ways, 11 and 2, against the 3 that a firm of this type has in
    // the round trip above. The short image loses its last three bytes, behind the record, so a
    // load that fails late must also leave the target alone.
    const Case cases[] = {
        {"pass count", [](auto& b) { put_at(b, offsetof(FirmImage, pass_count), 11); }},
        {"ring index", [](auto& b) { put_at(b, offsetof(FirmImage, ring_index), int16_t{101}); }},
        {"state", [](auto& b) { put_at(b, offsetof(FirmImage, state), 3); }},
        {"uniform style", [](auto& b) { put_at(b, offsetof(FirmImage, uniform_style), 4); }},
        {"uniform variant", [](auto& b) { put_at(b, offsetof(FirmImage, uniform_variant), 0); }},
        {"pass slots", [](auto& b) { put_at(b, offsetof(FirmImage, pass_count), 2); }},
        {"short", [](auto& b) { b.resize(b.size() - 3); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bad = good;
        c.spoil(bad);
        DuzavFirm target;
        target.set_name("Unchanged");
        target.pass_count = 0;
        // The refusal text is shared by all loads; without clearing it, the text of an earlier
        // case could satisfy the check for "firm" below.
        saved_image::clear_refusal();
        EXPECT_EQ(read(target, bad), 0);
        EXPECT_STREQ(target.name, "Unchanged");
        // A new DuzavFirm has no roster and no floors, so either of them here would betray a load
        // that stopped halfway.
        EXPECT_EQ(target.staff_roster, nullptr);
        EXPECT_EQ(target.floor_count(), 0);
        EXPECT_NE(std::string(saved_image::last_refusal()).find("firm"), std::string::npos);
    }
}

TEST_F(FirmImagesTest, AGroupRoundTripsWithItsAwards)
{
    Group& g = player();
    g.add_money(0, 1234.0f);
    g.daily_close();
    g.grant_award(1, customer(make(FirmText{}).number), 1);
    Group fresh;
    const std::vector<uint8_t> bytes = round_trip(g, fresh);
    EXPECT_EQ(bytes[0] | bytes[1] << 8, 2835);
    EXPECT_EQ(fresh.award_count(), 1);
    EXPECT_STREQ(fresh.name, "Test Group");
    EXPECT_FLOAT_EQ(fresh.cash, g.cash);
    // The plus turns each lambda into a plain function pointer. Without it the three would have
    // different types and the list could not be deduced.
    for (auto spoil : {+[](std::vector<uint8_t>& b) {
                           put_at(b, offsetof(GroupImage, day_ring_index), int16_t{101});
                       },
                       +[](std::vector<uint8_t>& b) {
                           put_at(b, offsetof(GroupImage, loan_history_index), 364);
                       },
                       +[](std::vector<uint8_t>& b) {
                           put_at(b, offsetof(GroupImage, day_ring_index), int16_t{-1});
                       }}) {
        std::vector<uint8_t> bad = bytes;
        spoil(bad);
        Group target;
        target.cash = 5.0f;
        EXPECT_EQ(read(target, bad), 0);
        EXPECT_FLOAT_EQ(target.cash, 5.0f);
        EXPECT_EQ(target.awards, nullptr);
        EXPECT_NE(std::string(saved_image::last_refusal()).find("group"), std::string::npos);
    }
}

TEST_F(FirmImagesTest, StaffRecordsAndRostersRoundTrip)
{
    // Rows are numbered from 1, so the row added next gets the present count plus one; it has to
    // be read before the row is added.
    const int32_t row = unit_res.count + 1;
    add_test_unit_row("CLERK", 2);
    Firm& f = make(FirmText{});
    f.staff_roster->set_training_budget(500);
    const int32_t s = f.hire_staff(row);
    Staff fresh_staff;
    EXPECT_EQ(round_trip(*staff_list.get(s), fresh_staff).size(), 2u + 29u);
    EXPECT_EQ(fresh_staff.firm, f.number);
    StaffRoster fresh;
    const std::vector<uint8_t> bytes = round_trip(*f.staff_roster, fresh);
    EXPECT_EQ(bytes[0] | bytes[1] << 8, 242);
    EXPECT_EQ(fresh.total(), 1);
    EXPECT_EQ(fresh.training_amount, 500);
    fresh_staff.unit = 0; // the unit is the firm's
    const std::pair<const char*, std::function<void(std::vector<uint8_t>&)>> cases[] = {
        {"pay level 49",
         [](auto& b) { put_at(b, offsetof(StaffRosterImage, pay_level), int16_t{49}); }},
        {"pay level 201",
         [](auto& b) { put_at(b, offsetof(StaffRosterImage, pay_level), int16_t{201}); }},
        {"training 1001",
         [](auto& b) { put_at(b, offsetof(StaffRosterImage, training_amount), 1001); }},
        {"job kind 24",
         [](auto& b) {
             // Spoils the sixth job entry, not the first, so the check has to reach into the list.
             put_at(b, offsetof(StaffRosterImage, jobs) + 5 * sizeof(StaffJobImage), int16_t{24});
         }},
        {"cut list", [](auto& b) { b.resize(b.size() - 1); }},
    };
    for (const auto& [what, spoil] : cases) {
        SCOPED_TRACE(what);
        std::vector<uint8_t> bad = bytes;
        spoil(bad);
        StaffRoster target;
        target.init(3);
        // 77 is a legal pay level, between the refused 49 and 201, and differs from the 100 a new
        // firm's roster has, so an overwritten value would show.
        target.set_pay_level(77);
        EXPECT_EQ(read(target, bad), 0);
        EXPECT_EQ(target.pay_level, 77);
        EXPECT_EQ(target.firm, 3);
        EXPECT_EQ(target.total(), 0);
    }
}

TEST_F(FirmImagesTest, ServicesCampaignsAndPassesRoundTrip)
{
    Service s{};
    s.firm = 2, s.service = 3, s.open_flag = 1, s.opening_day = 40, s.cost = -1, s.price = 9;
    Service fresh_service{};
    EXPECT_EQ(round_trip(s, fresh_service).size(), 2u + 18u);
    // The plus makes a temporary value, so that EXPECT_EQ does not bind a reference to the
    // image-sized field itself.
    EXPECT_EQ(+fresh_service.cost, -1);

    AdCampaign c;
    c.set(1, 6, 9, 77000, 11, 0);
    AdCampaign fresh_campaign;
    EXPECT_EQ(round_trip(c, fresh_campaign).size(), 2u + 20u);
    EXPECT_EQ(fresh_campaign.budget, 77000);
    for (int16_t v : {int16_t{0}, int16_t{13}}) {
        std::vector<uint8_t> bad = written(c, "c.sav");
        put_at(bad, offsetof(AdCampaignImage, duration), v);
        AdCampaign target;
        EXPECT_EQ(read(target, bad), 0);
        // 50000 is the budget a new AdCampaign starts with; the refused image holds 77000, so none
        // of it was copied.
        EXPECT_EQ(target.budget, 50000);
    }
    // Both budgets lie just outside the range of 1000 to 100000.
    for (int32_t budget : {999, 100001}) {
        std::vector<uint8_t> bad = written(c, "c.sav");
        put_at(bad, offsetof(AdCampaignImage, budget), budget);
        AdCampaign target;
        EXPECT_EQ(read(target, bad), 0) << budget;
        EXPECT_NE(std::string(saved_image::last_refusal()).find("campaign"), std::string::npos);
    }

    TimedRecord p;
    p.start(TimedRecord::kind_days);
    p.owner = 4, p.days = 30, p.price = 250;
    TimedRecord fresh_pass;
    EXPECT_EQ(round_trip(p, fresh_pass).size(), 2u + 25u);
    EXPECT_EQ(fresh_pass.price, 250);
}

} // namespace
