// Definition batches: which actors a definition takes, the sixteen-instance
// levels that draw themselves when full, flushing by level and the pending
// lists, and what the device is sent for a batch against single draws.
#include "ActorTestKit.h"
#include "en3d/Morph.h"

#include <gtest/gtest.h>

using namespace actor_test;

namespace {

// Offers actors to definitions and checks how their batches fill, queue and flush. batch_actor()
// answers 1 when the actor needs no drawing of its own, being queued or having nothing to show,
// and 0 when it is refused. A queued actor takes a slot in its level, and its definition joins the
// pending list passed in. flush_batches() empties one level, or all of them for -1, and the
// definition leaves its list once no level holds an actor.
class ActorBatchTest : public ActorTest
{
protected:
    // Definitions keep a pointer to the list they wait in, so they must be unlinked before it goes
    // away.
    PendingBatchList list;

    int offer(Actor& a, int pass = 1, PendingBatchList* l = nullptr)
    {
        return a.def->batch_actor(&a, camera, pass, l ? l : &list);
    }
    void TearDown() override
    {
        // Some tests end with actors still queued; the links are cut here, before the base class
        // tears down.
        for (auto& d : defs) {
            d->unlink_pending();
        }
        ActorTest::TearDown();
    }
};

TEST_F(ActorBatchTest, SixteenthInstanceDrawsTheLevelTheSeventeenthStartsAnother)
{
    ActorDef* d = def();
    for (int i = 0; i < 17; ++i) {
        Actor& a = actor(d);
        EXPECT_EQ(offer(a), 1) << i;
        EXPECT_EQ(a.last_plane, d->batch_plane[0]);
    }
    EXPECT_EQ(d->batch_capacity[0], 16);
    // The sixteenth offer drew the level and set its count back to 0, so the last actor sits alone
    // in slot 0. The definition stays on the list for it.
    EXPECT_EQ(d->batch_count[0], 1);
    EXPECT_EQ(d->batch_actors[0][0], actors.back().get());
    EXPECT_EQ(list.first, d);
    d->flush_batches(camera, 1, -1);
    EXPECT_EQ(d->batch_count[0], 0);
    EXPECT_EQ(list.first, nullptr);
    EXPECT_EQ(list.last, nullptr);
    EXPECT_EQ(d->pending_list, nullptr);
}

TEST_F(ActorBatchTest, ActorsTheBatchRefuses)
{
    ActorDef* d = def();
    const struct
    {
        const char* what;
        void (*set)(Actor&);
        int answer;
    } cases[] = {
        {"translucent, channel 2 at 0", [](Actor& a) { a.set_alpha(0, 2); }, 1},
        {"translucent", [](Actor& a) { a.set_translucent(1, 0x80FFFFFF); }, 0},
        {"alternative shading", [](Actor& a) { a.alt_shading = 1; }, 0},
        {"changed plane", [](Actor& a) { a.main_plane->changed = 1; }, 0},
        {"running fade", [](Actor& a) { a.fade_speed = 10; }, 0},
        {"a morph", [](Actor& a) { a.add_morph_copy(Morph(), nullptr); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Actor& a = actor(d);
        c.set(a);
        EXPECT_EQ(offer(a), c.answer);
        // The definition is shared by all cases, so a slot taken by any of them would show here.
        // The first case answers 1 without one: at alpha 0 there is nothing to draw.
        EXPECT_EQ(d->batch_count[0], 0);
    }
}

TEST_F(ActorBatchTest, AnActorWithoutMaterialsOfThePassNeedsNoDrawing)
{
    ActorDef* d = def(2);
    d->model->plane->materials[0].pass = 2;
    d->model->plane->materials[1].pass = 2;
    Actor& a = actor(d);
    // No material belongs to pass 1, so the answer is 1 although no slot is taken.
    EXPECT_EQ(offer(a, 1), 1);
    EXPECT_EQ(d->batch_count[0], 0);
    EXPECT_EQ(offer(a, 2), 1);
    EXPECT_EQ(d->batch_count[0], 1);
}

TEST_F(ActorBatchTest, LevelsQueueApartAndFlushAlone)
{
    ActorDef* d = def();
    Plane* lod = d->model->plane->copy_as_lod(2, plane_test::make_plane(1, 3, 1, 1));
    lod->materials[0].pass = 1;
    Actor& near = actor(d);
    Actor& far = actor(d);
    view.camera.level_mode = 1;
    view.camera.forced_level = 0;
    offer(near);
    view.camera.forced_level = 3; // steps down to level 2
    offer(far);
    EXPECT_EQ(d->batch_count[0], 1);
    EXPECT_EQ(d->batch_count[2], 1);
    EXPECT_EQ(far.last_plane, d->batch_plane[2]);
    d->flush_batches(camera, 1, 2);
    EXPECT_EQ(d->batch_count[2], 0);
    // The actor on level 0 was not flushed, and it keeps the definition on the list.
    EXPECT_EQ(d->batch_count[0], 1);
    EXPECT_EQ(list.first, d); // still pending
    // Levels with no plane refuse.
    view.camera.forced_level = 1;
    ActorDef* flat = def();
    Actor& a = actor(flat);
    // Building the batches up front gives the test a level 0 plane to take away. Forced level 1
    // has no plane either, so the offer finds none and is refused.
    flat->build_batches();
    delete flat->batch_plane[0];
    flat->batch_plane[0] = nullptr;
    EXPECT_EQ(offer(a), 0);
}

TEST_F(ActorBatchTest, ADefinitionOfferedByASecondListMovesThere)
{
    ActorDef* d1 = def();
    ActorDef* d2 = def();
    Actor& a = actor(d1);
    Actor& b = actor(d2);
    offer(a);
    offer(b);
    // A newly pending definition goes to the front of the list.
    EXPECT_EQ(list.first, d2);
    EXPECT_EQ(list.last, d1);
    EXPECT_EQ(d2->pending_next, d1);
    PendingBatchList other;
    // A definition waits in one list at a time: the offer takes d1 out of the first list, whose
    // ends and links must close around d2.
    offer(a, 1, &other);
    EXPECT_EQ(other.first, d1);
    EXPECT_EQ(other.last, d1);
    EXPECT_EQ(list.first, d2);
    EXPECT_EQ(list.last, d2);
    EXPECT_EQ(d2->pending_next, nullptr);
    d1->flush_batches(camera, 1, -1);
    EXPECT_EQ(other.first, nullptr);
}

TEST_F(ActorBatchTest, BatchPlaneGoesBackToItselfAfterADraw)
{
    ActorDef* d = def(2);
    // Three instances stay below sixteen, so nothing is drawn before the flush and the matrices
    // can still be read.
    for (int i = 0; i < 3; ++i) {
        Actor& a = actor(d);
        a.set_position({float(i), 0, 0});
        offer(a);
    }
    Plane* b = d->batch_plane[0];
    // The plane's own frames are noted before the draw, to show that it has them back afterwards.
    Frame* own = b->frames;
    EXPECT_FLOAT_EQ(d->batch_matrices[2]._41, 2.0f); // each instance's world matrix
    d->flush_batches(camera, 1, -1);
    EXPECT_EQ(b->frame_mode, 0);
    EXPECT_EQ(b->actor, nullptr);
    EXPECT_EQ(b->frames, own);
}

} // namespace
