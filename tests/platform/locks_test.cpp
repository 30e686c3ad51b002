// Locks: recursive critical section, semaphore, machine-wide named lock.
#include <gtest/gtest.h>

#include "TempInstallation.h"
#include "YvLocks.h"
#include "YvPortability.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

TEST(FXCriticalSection, IsRecursiveAndTracksOwner) {
    FXCriticalSection cs;
    EXPECT_EQ(cs.Resource().GetLockOwner(), 0u);
    cs.Lock();
    cs.Lock();  // re-entrant
    EXPECT_EQ(cs.Resource().GetLockOwner(), GetCurrentThreadId());

    std::atomic<bool> otherGotIt{false};
    std::thread other([&] {
        cs.Lock();
        otherGotIt = true;
        cs.Unlock();
    });
    cs.Unlock();
    // Still held once: the other thread must wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(otherGotIt.load());
    cs.Unlock();
    other.join();
    EXPECT_TRUE(otherGotIt.load());
    EXPECT_EQ(cs.Resource().GetLockOwner(), 0u);
}

TEST(FXCriticalSection, SerialisesThreads) {
    FXCriticalSection cs;
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                FXCriticalSectionGuard g(cs);
                counter = counter + 1;
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(counter, 80000);
}

// A mutex error is reported to the caller, not swallowed: the caller must
// not go on as if it held the lock.
TEST(FXCriticalSection, LockPropagatesMutexErrorAndStaysUsable) {
    FXCriticalSection cs;
    std::thread dying([&] { cs.Lock(); });  // ends while holding the lock
    dying.join();

    try {
        cs.Lock();
        FAIL() << "Lock() returned although the mutex reported an error";
    } catch (const FXLockError& e) {
        EXPECT_EQ(e.code().value(), EOWNERDEAD);
    }
    EXPECT_EQ(cs.Resource().GetLockOwner(), 0u) << "owner set although the lock failed";

    // The lock is free and works again.
    std::atomic<bool> ok{false};
    std::thread t([&] {
        cs.Lock();
        ok = true;
        cs.Unlock();
    });
    t.join();
    EXPECT_TRUE(ok.load());
}

TEST(YvSemaphore, OneCountLetsOneThroughAtATime) {
    YvSemaphore sem(1);
    std::atomic<int> inside{0}, peak{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                sem.wait();
                int now = ++inside;
                int p = peak.load();
                while (now > p && !peak.compare_exchange_weak(p, now)) {}
                --inside;
                sem.release(1);
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(peak.load(), 1);

    YvSemaphoreH h(0);
    EXPECT_FALSE(h.waitFor(10));
    h.release(2);
    EXPECT_TRUE(h.waitFor(10));
    EXPECT_EQ(h.count(), 1);
}

TEST(YvCriticalSection, EnterWithoutWaitFailsWhileAnotherThreadHolds) {
    YvCriticalSection cs;
    ASSERT_TRUE(cs.enter(true));
    EXPECT_TRUE(cs.enter(false));  // recursive for the holder
    cs.leave();
    bool got = true;
    std::thread([&] { got = cs.enter(false); }).join();
    EXPECT_FALSE(got);
    cs.leave();
}

TEST(MDLock, LockFileLivesInTheInstallationAndObjectsExcludeEachOther) {
    TempInstallation inst;
    MDLock a("REPORT_CLEANUP");
    MDLock b("REPORT_CLEANUP");
    EXPECT_EQ(a.path(), inst.path("Base/Locks/REPORT_CLEANUP.lock"));
    ASSERT_TRUE(a.set(MDLock::kInfinite));
    EXPECT_FALSE(b.set(50));
    a.unset();
    EXPECT_TRUE(b.set(0));
    b.unset();

    MDLock odd("../x/y");  // the name stays one file-name component
    EXPECT_EQ(odd.path(), inst.path("Base/Locks/___x_y.lock"));
}

TEST(MDLock, TwoProcessesSerialise) {
    TempInstallation inst;
    MDLock mine("REPORT_CLEANUP");
    ASSERT_TRUE(mine.set(MDLock::kInfinite));

    int toChild[2], toParent[2];
    ASSERT_EQ(::pipe(toChild), 0);
    ASSERT_EQ(::pipe(toParent), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Child: must not get the lock while the parent holds it, then must
        // get it once the parent lets go.
        MDLock theirs("REPORT_CLEANUP");
        char r = theirs.set(100) ? 'Y' : 'N';
        (void)!::write(toParent[1], &r, 1);
        char go;
        (void)!::read(toChild[0], &go, 1);
        r = theirs.set(MDLock::kInfinite) ? 'Y' : 'N';
        (void)!::write(toParent[1], &r, 1);
        ::_exit(0);
    }
    char first = 0, second = 0;
    ASSERT_EQ(::read(toParent[0], &first, 1), 1);
    EXPECT_EQ(first, 'N') << "the other process got the lock while this one held it";
    mine.unset();
    char go = 'g';
    ASSERT_EQ(::write(toChild[1], &go, 1), 1);
    ASSERT_EQ(::read(toParent[0], &second, 1), 1);
    EXPECT_EQ(second, 'Y');
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The child ended, which gave its lock back.
    EXPECT_TRUE(mine.set(0));
}
