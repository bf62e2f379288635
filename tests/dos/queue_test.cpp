// queue_test.cpp - queues: blocking reads in FIFO order with the writer's
// pid, the other orders, peeking, purging, closing under a blocked reader.
#include "dos_test_support.h"

#include <os2.h>

#include <unistd.h>

using dostest::DosThread;

namespace {

// Holds all that one DosReadQueue call hands back, so a reader thread can collect several results
// or pass one to the test body. The rc starts at 0xFFFF, which no test expects, so a read that
// never ran cannot pass as NO_ERROR.
struct Read {
    APIRET rc = 0xFFFF;
    REQUESTDATA request {};
    ULONG cb = 0;
    PVOID data = nullptr;
    BYTE priority = 0;
};

// Element 0 takes the next element in the queue's own order; a code obtained from DosPeekQueue
// takes that one element instead.
Read readQueue(HQUEUE hq, BOOL32 wait, ULONG element = 0)
{
    Read r;
    r.rc = DosReadQueue(hq, &r.request, &r.cb, &r.data, element, wait, &r.priority, 0);
    return r;
}

} // namespace

TEST(Queue, BlockedReaderGetsElementsInWrittenOrder)
{
    HQUEUE hq = 0;
    ASSERT_EQ(DosCreateQueue(&hq, QUE_FIFO | QUE_NOCONVERT_ADDRESS, "\\QUEUES\\QUEUE_FIFO"), NO_ERROR);
    static char payload[] = "payload";
    std::vector<Read> reads;
    // Three reads match the three writes below; with one write fewer the last read would go on
    // waiting and the join could not succeed. Only the reader touches the vector until it is
    // joined, so no lock is needed.
    DosThread reader([&] {
        for (int i = 0; i < 3; ++i)
            reads.push_back(readQueue(hq, DCWW_WAIT));
    });
    // The request word is 0x20000000 | 0x14000 | 0x28 = 0x20014028, and all its bits must come
    // back unchanged.
    ASSERT_EQ(DosWriteQueue(hq, 0x20000000 | (5 << 14) | 40, 0, nullptr, 0), NO_ERROR);
    ASSERT_EQ(DosWriteQueue(hq, 2, sizeof payload, payload, 7), NO_ERROR);
    ASSERT_EQ(DosWriteQueue(hq, 3, 0, nullptr, 99), NO_ERROR);
    ASSERT_TRUE(reader.join());

    ASSERT_EQ(reads.size(), 3u);
    ULONG expected[] = { 0x20000000 | (5 << 14) | 40, 2, 3 };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(reads[i].rc, NO_ERROR);
        EXPECT_EQ(reads[i].request.ulData, expected[i]);
        EXPECT_EQ(reads[i].request.pid, static_cast<PID>(getpid()));
    }
    EXPECT_EQ(reads[1].cb, sizeof payload);
    EXPECT_EQ(reads[1].data, payload); // only the pointer travels
    EXPECT_EQ(reads[1].priority, 7);
    EXPECT_EQ(reads[2].priority, 15); // above 15 counts as 15
    EXPECT_EQ(readQueue(hq, DCWW_NOWAIT).rc, ERROR_QUE_EMPTY);
    EXPECT_EQ(DosCloseQueue(hq), NO_ERROR);
}

TEST(Queue, CloseWakesABlockedReaderWithAnError)
{
    HQUEUE hq = 0;
    ASSERT_EQ(DosCreateQueue(&hq, QUE_FIFO, "\\QUEUES\\QUEUE_CLOSE"), NO_ERROR);
    // The reader sends its thread id just before it reads, and the close waits until that thread
    // is blocked. Without this the close could come first, and the test would see a stale handle
    // rather than a woken reader.
    std::promise<pid_t> reading;
    Read result;
    DosThread reader([&] {
        reading.set_value(gettid());
        result = readQueue(hq, DCWW_WAIT);
    });
    ASSERT_TRUE(dostest::waitUntilBlocked(reading.get_future().get()));
    ASSERT_EQ(DosCloseQueue(hq), NO_ERROR);
    ASSERT_TRUE(reader.join());
    EXPECT_EQ(result.rc, ERROR_QUE_INVALID_HANDLE);
    EXPECT_EQ(DosWriteQueue(hq, 1, 0, nullptr, 0), ERROR_QUE_INVALID_HANDLE);
    // Even a read that is allowed to wait must return at once when the handle is dead.
    EXPECT_EQ(readQueue(hq, DCWW_WAIT).rc, ERROR_QUE_INVALID_HANDLE);
}

TEST(Queue, OrdersFifoLifoAndPriority)
{
    struct Case {
        ULONG order;
        std::vector<ULONG> expected; // request words read back, written as 1, 2, 3 with priorities 1, 5, 1
    } cases[] = {
        { QUE_FIFO, { 1, 2, 3 } },
        { QUE_LIFO, { 3, 2, 1 } },
        { QUE_PRIORITY, { 2, 1, 3 } },
    };
    // Each round creates the same name again, so the close at its end must free the name or the
    // next create would be refused as a duplicate.
    for (const Case& c : cases) {
        HQUEUE hq = 0;
        ASSERT_EQ(DosCreateQueue(&hq, c.order, "\\QUEUES\\QUEUE_ORDER"), NO_ERROR);
        DosWriteQueue(hq, 1, 0, nullptr, 1);
        DosWriteQueue(hq, 2, 0, nullptr, 5);
        DosWriteQueue(hq, 3, 0, nullptr, 1);
        std::vector<ULONG> got;
        // Drains the queue until a read fails. It must not wait, because the fourth read finds
        // nothing. For QUE_PRIORITY, 2 comes first with priority 5, then 1 and 3, which tie at
        // priority 1 and keep their written order.
        for (Read r; (r = readQueue(hq, DCWW_NOWAIT)).rc == NO_ERROR;)
            got.push_back(r.request.ulData);
        EXPECT_EQ(got, c.expected) << "order " << c.order;
        EXPECT_EQ(DosCloseQueue(hq), NO_ERROR);
    }
}

TEST(Queue, PeekQueryPurgeAndOpen)
{
    HQUEUE hq = 0;
    ASSERT_EQ(DosCreateQueue(&hq, QUE_FIFO, "\\QUEUES\\QUEUE_PEEK"), NO_ERROR);
    for (ULONG word : { 10u, 20u, 30u })
        DosWriteQueue(hq, word, 0, nullptr, 0);

    // Peeking walks the queue by element codes without taking anything.
    REQUESTDATA req {};
    // A zero element code starts the peek at the front. Each call stores the code of the element
    // it showed, and the next call continues after it.
    ULONG cb = 0, element = 0, count = 0;
    PVOID data = nullptr;
    BYTE prio = 0;
    ASSERT_EQ(DosPeekQueue(hq, &req, &cb, &data, &element, DCWW_NOWAIT, &prio, 0), NO_ERROR);
    EXPECT_EQ(req.ulData, 10u);
    ASSERT_EQ(DosPeekQueue(hq, &req, &cb, &data, &element, DCWW_NOWAIT, &prio, 0), NO_ERROR);
    EXPECT_EQ(req.ulData, 20u);
    // Kept now because the next peek overwrites the code; this one belongs to the element with
    // word 20.
    ULONG second = element;
    ASSERT_EQ(DosPeekQueue(hq, &req, &cb, &data, &element, DCWW_NOWAIT, &prio, 0), NO_ERROR);
    EXPECT_EQ(req.ulData, 30u);
    EXPECT_EQ(DosPeekQueue(hq, &req, &cb, &data, &element, DCWW_NOWAIT, &prio, 0), ERROR_QUE_EMPTY);
    ASSERT_EQ(DosQueryQueue(hq, &count), NO_ERROR);
    EXPECT_EQ(count, 3u);

    // An element code reads that very element.
    Read r = readQueue(hq, DCWW_NOWAIT, second);
    EXPECT_EQ(r.rc, NO_ERROR);
    EXPECT_EQ(r.request.ulData, 20u);
    // The code is spent once its element is taken; the read fails although 10 and 30 are still
    // queued.
    EXPECT_EQ(readQueue(hq, DCWW_NOWAIT, second).rc, ERROR_QUE_ELEMENT_NOT_EXIST);

    // Opening in the owning process gives the same queue.
    HQUEUE opened = 0;
    PID owner = 0;
    ASSERT_EQ(DosOpenQueue(&owner, &opened, "\\queues\\queue_peek"), NO_ERROR);
    EXPECT_EQ(owner, static_cast<PID>(getpid()));
    // With 20 gone, this takes 10 through the second handle and leaves 30 for the purge to remove.
    EXPECT_EQ(readQueue(opened, DCWW_NOWAIT).request.ulData, 10u);
    ASSERT_EQ(DosPurgeQueue(hq), NO_ERROR);
    ASSERT_EQ(DosQueryQueue(opened, &count), NO_ERROR);
    EXPECT_EQ(count, 0u);

    HQUEUE duplicate = 0;
    EXPECT_EQ(DosCreateQueue(&duplicate, QUE_FIFO, "\\QUEUES\\QUEUE_PEEK"), ERROR_QUE_DUPLICATE);
    EXPECT_EQ(DosCreateQueue(&duplicate, QUE_FIFO, "\\QUEUE\\X"), ERROR_QUE_INVALID_NAME);
    EXPECT_EQ(DosCreateQueue(&duplicate, 3, "\\QUEUES\\X"), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(readQueue(hq, 2).rc, ERROR_QUE_INVALID_WAIT);
    // The open added a use, so this close must leave the queue working for the first handle, and
    // only the second close frees the name.
    EXPECT_EQ(DosCloseQueue(opened), NO_ERROR);
    EXPECT_EQ(DosWriteQueue(hq, 1, 0, nullptr, 0), NO_ERROR); // one use is left
    EXPECT_EQ(DosCloseQueue(hq), NO_ERROR);
    EXPECT_EQ(DosOpenQueue(&owner, &opened, "\\QUEUES\\QUEUE_PEEK"), ERROR_QUE_NAME_NOT_EXIST);
}
