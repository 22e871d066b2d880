// The ring's shared-memory segment never outlives the program: killed while it waits for the server to
// attach the segment, it leaves nothing behind.
#include "ShmRing.h"
#include "XServer.h"

#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr const char* kSegmentTable = "/proc/sysvipc/shm";

struct Disconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, Disconnect>;

void RoundTrip(xcb_connection_t* connection)
{
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

struct SegmentRow {
    int id = -1;
    bool markedForRemoval = false;
};

// The segment that the process made, as the system lists it; nothing once it is gone.
std::optional<SegmentRow> SegmentMadeBy(pid_t creator)
{
    std::ifstream table(kSegmentTable);
    std::string line;
    std::getline(table, line); // the column names
    while (std::getline(table, line)) {
        std::istringstream columns(line);
        long long key = 0, size = 0;
        int id = 0, lastPid = 0, creatorPid = 0;
        std::string permissions;
        columns >> key >> id >> permissions >> size >> creatorPid >> lastPid;
        if (columns && creatorPid == creator)
            return SegmentRow{id, (std::stoi(permissions, nullptr, 8) & SHM_DEST) != 0};
    }
    return std::nullopt;
}

bool SegmentListed(int id)
{
    std::ifstream table(kSegmentTable);
    std::string line;
    std::getline(table, line);
    while (std::getline(table, line)) {
        std::istringstream columns(line);
        long long key = 0;
        int listed = -1;
        columns >> key >> listed;
        if (listed == id)
            return true;
    }
    return false;
}

// A process state of 'S': asleep, waiting for something.
bool Sleeping(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t nameEnd = line.rfind(')');
    return nameEnd != std::string::npos && line.compare(nameEnd + 1, 3, " S ") == 0;
}

// Waits for the condition; a bound for a test that fails, never a measure.
bool Eventually(const std::function<bool()>& condition)
{
    for (int i = 0; i < 20000; ++i) {
        if (condition())
            return true;
        usleep(500);
    }
    return false;
}

// The program's side: its own connection, the extension already known to it (as Qt's is), then the
// ring, whose attach waits for a server that the test keeps from answering.
[[noreturn]] void AttachRing(const std::string& display, int ready, int go)
{
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(display.c_str(), &screen);
    xcb_get_extension_data(connection, &xcb_shm_id);
    char byte = 1;
    if (write(ready, &byte, 1) != 1 || read(go, &byte, 1) != 1)
        _exit(2);
    ShmRing::Attach(connection, screen, 4096, 2);
    _exit(0);
}

TEST(ShmRingSegment, IsGoneWhenTheProgramIsKilledWhileTheServerHasNotAttachedIt)
{
    if (access(kSegmentTable, R_OK) != 0)
        GTEST_SKIP() << kSegmentTable << " cannot be read: the system's segments cannot be seen";
    const XServer server;
    if (!server.Running())
        GTEST_SKIP() << "no Xvfb to attach the segment to";
    const Connection holder(xcb_connect(server.Display().c_str(), nullptr));
    ASSERT_EQ(xcb_connection_has_error(holder.get()), 0);
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(holder.get(), &xcb_shm_id);
    if (shm == nullptr || !shm->present)
        GTEST_SKIP() << "the server has no shared memory";

    int ready[2], go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    const pid_t program = fork();
    ASSERT_GE(program, 0);
    if (program == 0)
        AttachRing(server.Display(), ready[1], go[0]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the program's connection failed";

    // While the holder grabs the server, the server answers no other client.
    xcb_grab_server(holder.get());
    RoundTrip(holder.get());
    ASSERT_EQ(write(go[1], &byte, 1), 1);
    const bool made = Eventually([&] { return SegmentMadeBy(program).has_value(); });
    // After the segment, nothing of the attach sleeps but the wait for the server's answer.
    const bool waiting = made && Eventually([&] { return Sleeping(program); });
    const std::optional<SegmentRow> segment = SegmentMadeBy(program);
    kill(program, SIGKILL);
    int status = 0;
    waitpid(program, &status, 0);
    xcb_ungrab_server(holder.get());
    RoundTrip(holder.get());
    const bool left = segment && SegmentListed(segment->id);
    if (left)
        shmctl(segment->id, IPC_RMID, nullptr); // this test's own leak, whatever it finds

    ASSERT_TRUE(made && segment) << "the program made no segment";
    ASSERT_TRUE(waiting) << "the program did not come to wait for the server";
    EXPECT_TRUE(segment->markedForRemoval) << "the segment is not marked for removal while the attach waits";
    EXPECT_FALSE(left) << "segment " << segment->id << " outlived the program";
}

} // namespace
