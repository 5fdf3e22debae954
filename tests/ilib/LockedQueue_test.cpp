/*
 * Checks a first-in, first-out queue of linked nodes that one thread can fill while another
 * empties it. The queue takes nodes only between init and free. A pushed node belongs to the queue
 * until pop hands it to the caller, who deletes it; nodes still queued are destroyed by free, by
 * another init or by the destructor.
 */
#include "ilib/LockedQueue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

struct Job : LockedQueue::Node
{
    Job(int n, int* deaths) : number(n), deaths(deaths) {}
    ~Job() override
    {
        // The counter belongs to the test and may be null where deaths do not matter.
        if (deaths)
            ++*deaths;
    }
    int number;
    int* deaths;
};

int number_of(LockedQueue::Node* n)
{
    // The cast holds because the tests push nothing but Job nodes.
    return static_cast<Job*>(n)->number;
}

TEST(LockedQueue, FirstInFirstOut)
{
    LockedQueue q;
    q.init();
    EXPECT_TRUE(q.is_empty());
    EXPECT_EQ(q.pop(), nullptr);
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(q.push(new Job(i, nullptr)));
    EXPECT_FALSE(q.is_empty());
    for (int i = 1; i <= 3; ++i) {
        LockedQueue::Node* n = q.pop();
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(number_of(n), i);
        // A popped node carries no link back into the queue.
        EXPECT_EQ(n->next, nullptr);
        delete n;
    }
    EXPECT_TRUE(q.is_empty());
    EXPECT_EQ(q.pop(), nullptr);
    // Emptied, it takes nodes again at the front.
    EXPECT_TRUE(q.push(new Job(4, nullptr)));
    LockedQueue::Node* n = q.pop();
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(number_of(n), 4);
    delete n;
}

TEST(LockedQueue, UninitialisedQueueRefusesAndStaysEmpty)
{
    LockedQueue q;
    // The node can live on the stack only because push refuses it; a queue that took it would
    // later delete it.
    Job job(1, nullptr);
    EXPECT_FALSE(q.push(&job));
    EXPECT_EQ(q.pop(), nullptr);
    EXPECT_TRUE(q.is_empty());
    q.free(); // nothing to do
}

TEST(LockedQueue, FreeAndInitAgainDestroyWhatIsQueued)
{
    int deaths = 0;
    LockedQueue q;
    q.init();
    q.push(new Job(1, &deaths));
    q.push(new Job(2, &deaths));
    q.free();
    EXPECT_EQ(deaths, 2);
    EXPECT_TRUE(q.is_empty());
    {
        Job refused(3, nullptr);
        EXPECT_FALSE(q.push(&refused)) << "a freed queue takes nothing";
    }

    deaths = 0;
    q.init();
    q.push(new Job(4, &deaths));
    q.init();
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(q.is_empty());
    {
        LockedQueue scoped;
        scoped.init();
        scoped.push(new Job(5, &deaths));
    }
    // Job 4 died at the second init, job 5 when scoped went out of scope.
    EXPECT_EQ(deaths, 2) << "the destructor frees";
}

TEST(LockedQueue, HandsWorkFromOneThreadToAnother)
{
    constexpr int count = 2000;
    LockedQueue q;
    q.init();
    std::vector<int> received;
    std::thread consumer([&] {
        // Until the joins only the consumer touches received. pop returns null on an empty queue
        // instead of waiting, hence the yield.
        while (static_cast<int>(received.size()) < count) {
            LockedQueue::Node* n = q.pop();
            if (!n) {
                std::this_thread::yield();
                continue;
            }
            received.push_back(number_of(n));
            delete n;
        }
    });
    std::thread producer([&] {
        for (int i = 0; i < count; ++i)
            EXPECT_TRUE(q.push(new Job(i, nullptr)));
    });
    producer.join();
    consumer.join();
    ASSERT_EQ(static_cast<int>(received.size()), count);
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(received[i], i);
    EXPECT_TRUE(q.is_empty());
}

} // namespace
