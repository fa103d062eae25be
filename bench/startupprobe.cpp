// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the game and the two floor programs in turn, each as a new process, and watches their windows
// from outside through the X server; none of them has a hook for it.
//
// Start-up runs from just before the spawn to the drawing after which the window's contents equal its
// settled frame. Each program's settled frame comes from a first, uncounted run: what the window shows
// after 1.5 s without drawing. In the counted runs an XDamage object reports every drawing into the
// window, the window is read back through MIT-SHM after each report and compared with the settled frame,
// and the first equal read-back stops the clock at the report of the last drawing that the server made
// before that read-back. Peak memory is VmHWM of the live process once its window has settled. Idle CPU
// is utime + stime of all its threads, with their context switches and the drawings reported, over a
// quiet span after that.

#include "app/core/windowlayout.h"
#include "bench/benchtable.h"
#include "board/qtconvert.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>

#include <xcb/damage.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/shm.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

extern char **environ;

namespace {

using Pixels = std::vector<std::uint32_t>; // 0x00RRGGBB, row by row

constexpr qint64 kMillisecond = 1000000; // in nanoseconds
constexpr qint64 kGiveUpAfter = 20000 * kMillisecond;
constexpr qint64 kReferenceQuiet = 1500 * kMillisecond; // no drawing for this long: the frame has settled
constexpr qint64 kSettleQuiet = 500 * kMillisecond;
constexpr qint64 kIdleWait = 1000 * kMillisecond; // after settling, before the idle span starts
constexpr qint64 kIdleSpan = 3000 * kMillisecond;

struct RunResult
{
    std::string failure; // empty when the run counted
    double startupMs = 0;
    long peakKiB = 0;
    long idleTicks = -1;    // clock ticks over the idle span; -1 where not sampled
    long idleSwitches = -1; // context switches of all threads over the idle span
    int idleDrawings = 0;   // damage reports over the idle span
};

// The first whole number after "key:" in a /proc status file; -1 if there is none.
long statusValue(const std::filesystem::path &path, const std::string &key)
{
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, key.size() + 1, key + ":") == 0)
            return std::stol(line.substr(key.size() + 1));
    return -1;
}

// utime + stime of every thread of `pid`, in clock ticks.
long cpuTicks(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    long ticks = 0;
    // The fields after the name start with the third, the state; utime and stime are the 14th and 15th.
    for (int index = 3; index <= 15 && fields >> field; ++index)
        if (index >= 14)
            ticks += std::stol(field);
    return ticks;
}

// Voluntary and involuntary context switches of every thread of `pid`.
long contextSwitches(pid_t pid)
{
    long switches = 0;
    std::error_code error;
    for (const auto &task :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error))
        switches += statusValue(task.path() / "status", "voluntary_ctxt_switches") +
                    statusValue(task.path() / "status", "nonvoluntary_ctxt_switches");
    return switches;
}

class Probe
{
public:
    Probe(QSize size, bool verbose, std::string framesDir)
        : m_size(size), m_verbose(verbose), m_framesDir(std::move(framesDir))
    {}
    ~Probe()
    {
        if (m_connection)
            xcb_disconnect(m_connection);
        if (m_shared)
            shmdt(m_shared);
    }

    // Connects to $DISPLAY and watches the root window for new windows; false with a message on failure.
    bool connect(std::string &failure);
    // Runs `program` once. An empty `reference` is filled with its settled frame; otherwise the run is timed
    // against it.
    RunResult run(const std::string &program, Pixels &reference, bool sampleIdle);

private:
    qint64 now() const { return m_clock.nsecsElapsed(); }
    void handle(const xcb_generic_event_t *event);
    void drain();
    void waitFor(qint64 nanoseconds);
    std::optional<Pixels> grab();
    void log(const char *what) const;
    void attachSharedMemory();
    void writeFrame(const Pixels &pixels);

    QSize m_size;
    bool m_verbose;
    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = 0;
    std::uint8_t m_damageNotify = 0;
    xcb_shm_seg_t m_segment = 0; // read-backs go through shared memory where the server allows it
    std::uint8_t *m_shared = nullptr;
    std::string m_framesDir; // where each read-back is written as a PPM picture; empty for nowhere
    int m_frameNumber = 0;

    // The current run.
    QElapsedTimer m_clock;
    xcb_window_t m_window = 0;
    xcb_damage_damage_t m_damage = 0;
    bool m_mapped = false;
    qint64 m_mappedAt = -1; // ns from the spawn to the window's mapping
    bool m_destroyed = false;
    bool m_damaged = false;    // drawn since the last read-back
    qint64 m_lastDrawing = -1; // ns from the spawn to the latest damage report
    // The latest report of a drawing that the server made before it read back the window for the pending or
    // last read-back; reports of later drawings arrive while the read-back is waited for, too.
    qint64 m_lastDrawingRead = -1;
    std::uint16_t m_readBackSequence = 0; // the read-back request's sequence number, as events carry it
    int m_drawings = 0;
};

bool Probe::connect(std::string &failure)
{
    m_connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(m_connection)) {
        failure = "cannot connect to the X server named by DISPLAY";
        return false;
    }
    const xcb_query_extension_reply_t *damage = xcb_get_extension_data(m_connection, &xcb_damage_id);
    if (!damage || !damage->present) {
        failure = "the X server has no DAMAGE extension";
        return false;
    }
    m_damageNotify = damage->first_event + XCB_DAMAGE_NOTIFY;
    std::free(xcb_damage_query_version_reply(
        m_connection,
        xcb_damage_query_version(m_connection, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION), nullptr));
    attachSharedMemory();
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
    // Keep the pointer off every window, so that no button is drawn hovered.
    xcb_warp_pointer(m_connection, XCB_NONE, m_root, 0, 0, 0, 0, 0, 0);
    xcb_flush(m_connection);
    return true;
}

void Probe::attachSharedMemory()
{
    const xcb_query_extension_reply_t *shm = xcb_get_extension_data(m_connection, &xcb_shm_id);
    if (!shm || !shm->present)
        return;
    const int id =
        shmget(IPC_PRIVATE, std::size_t(m_size.width()) * std::size_t(m_size.height()) * 4, IPC_CREAT | 0600);
    if (id < 0)
        return;
    void *address = shmat(id, nullptr, 0);
    if (address != reinterpret_cast<void *>(-1)) {
        const xcb_shm_seg_t segment = xcb_generate_id(m_connection);
        xcb_generic_error_t *error = xcb_request_check(
            m_connection, xcb_shm_attach_checked(m_connection, segment, std::uint32_t(id), 0));
        if (error) {
            std::free(error);
            shmdt(address);
        } else {
            m_segment = segment;
            m_shared = static_cast<std::uint8_t *>(address);
        }
    }
    shmctl(id, IPC_RMID, nullptr);
}

void Probe::writeFrame(const Pixels &pixels)
{
    if (m_framesDir.empty())
        return;
    const std::string path = m_framesDir + "/frame" + std::to_string(++m_frameNumber) + ".ppm";
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (!file)
        return;
    std::fprintf(file, "P6\n%d %d\n255\n", m_size.width(), m_size.height());
    for (const std::uint32_t pixel : pixels) {
        const unsigned char rgb[3] = {std::uint8_t(pixel >> 16), std::uint8_t(pixel >> 8),
                                      std::uint8_t(pixel)};
        std::fwrite(rgb, 1, 3, file);
    }
    std::fclose(file);
    if (m_verbose)
        std::fprintf(stderr, "  written %s\n", path.c_str());
}

void Probe::log(const char *what) const
{
    if (m_verbose)
        std::fprintf(stderr, "  %8.2f ms  %s\n", double(now()) / kMillisecond, what);
}

void Probe::handle(const xcb_generic_event_t *event)
{
    const std::uint8_t type = event->response_type & 0x7f;
    if (type == XCB_CREATE_NOTIFY) {
        const auto *created = reinterpret_cast<const xcb_create_notify_event_t *>(event);
        if (m_window || created->parent != m_root || created->override_redirect ||
            created->width != m_size.width() || created->height != m_size.height())
            return;
        m_window = created->window;
        const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_window, XCB_CW_EVENT_MASK, &mask);
        m_damage = xcb_generate_id(m_connection);
        xcb_damage_create(m_connection, m_damage, m_window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
        xcb_flush(m_connection);
        log("window created");
    } else if (type == XCB_MAP_NOTIFY) {
        if (reinterpret_cast<const xcb_map_notify_event_t *>(event)->window != m_window)
            return;
        m_mapped = true;
        m_mappedAt = now();
        m_damaged = true;
        log("window mapped");
    } else if (type == XCB_DESTROY_NOTIFY) {
        if (reinterpret_cast<const xcb_destroy_notify_event_t *>(event)->window == m_window)
            m_destroyed = true;
    } else if (type == m_damageNotify) {
        if (reinterpret_cast<const xcb_damage_notify_event_t *>(event)->drawable != m_window)
            return;
        m_damaged = true;
        m_lastDrawing = now();
        // An event carries the number of the last request of ours that the server had handled when it made
        // the event: below the read-back's, the drawing was made before the window was read.
        if (std::int16_t(event->sequence - m_readBackSequence) < 0)
            m_lastDrawingRead = m_lastDrawing;
        ++m_drawings;
        log("drawing reported");
    }
}

void Probe::drain()
{
    while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
        handle(event);
        std::free(event);
    }
}

void Probe::waitFor(qint64 nanoseconds)
{
    drain();
    pollfd socket{xcb_get_file_descriptor(m_connection), POLLIN, 0};
    poll(&socket, 1, int(std::max<qint64>(0, nanoseconds / kMillisecond)));
    drain();
}

std::optional<Pixels> Probe::grab()
{
    const std::size_t count = std::size_t(m_size.width()) * std::size_t(m_size.height());
    const auto width = std::uint16_t(m_size.width());
    const auto height = std::uint16_t(m_size.height());
    Pixels pixels(count);
    xcb_generic_error_t *error = nullptr;
    // Every report handled so far is of a drawing made before this read-back.
    m_lastDrawingRead = m_lastDrawing;
    if (m_shared) {
        const xcb_shm_get_image_cookie_t cookie = xcb_shm_get_image(
            m_connection, m_window, 0, 0, width, height, ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP, m_segment, 0);
        m_readBackSequence = std::uint16_t(cookie.sequence);
        const std::unique_ptr<xcb_shm_get_image_reply_t, decltype(&std::free)> reply(
            xcb_shm_get_image_reply(m_connection, cookie, &error), &std::free);
        std::free(error);
        if (!reply || reply->size != count * 4)
            return std::nullopt;
        std::memcpy(pixels.data(), m_shared, count * 4);
    } else {
        const xcb_get_image_cookie_t cookie =
            xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_window, 0, 0, width, height, ~0u);
        m_readBackSequence = std::uint16_t(cookie.sequence);
        const std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
            xcb_get_image_reply(m_connection, cookie, &error), &std::free);
        std::free(error);
        if (!reply || std::size_t(xcb_get_image_data_length(reply.get())) != count * 4)
            return std::nullopt;
        std::memcpy(pixels.data(), xcb_get_image_data(reply.get()), count * 4);
    }
    for (std::uint32_t &pixel : pixels)
        pixel &= 0xffffff;
    log("read back");
    writeFrame(pixels);
    return pixels;
}

RunResult Probe::run(const std::string &program, Pixels &reference, bool sampleIdle)
{
    RunResult result;
    m_window = 0;
    m_mapped = m_destroyed = m_damaged = false;
    m_lastDrawing = m_lastDrawingRead = m_mappedAt = -1;
    m_drawings = 0;
    drain();

    const bool takingReference = reference.empty();
    char *argv[] = {const_cast<char *>(program.c_str()), nullptr};
    pid_t pid = 0;
    m_clock.start();
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        result.failure = "cannot start " + program;
        return result;
    }
    const auto exited = [&] {
        int status = 0;
        return waitpid(pid, &status, WNOHANG) == pid;
    };

    Pixels last;
    qint64 complete = -1;
    while (true) {
        if (now() > kGiveUpAfter) {
            result.failure = "no complete frame within 20 s";
            break;
        }
        if (exited()) {
            result.failure = program + " ended before its frame settled";
            pid = 0;
            break;
        }
        waitFor(20 * kMillisecond);
        // With NON_EMPTY reports, one report stands for every drawing until the next subtract: subtract,
        // read back, and read back again while reports came in meanwhile.
        while (m_mapped && m_damaged && now() < kGiveUpAfter) {
            m_damaged = false;
            xcb_damage_subtract(m_connection, m_damage, XCB_NONE, XCB_NONE);
            std::optional<Pixels> pixels = grab();
            drain();
            if (!pixels)
                continue;
            last = std::move(*pixels);
            if (!takingReference && complete < 0 && last == reference)
                complete = std::max(m_lastDrawingRead, m_mappedAt);
        }
        const qint64 quiet = now() - m_lastDrawing;
        if (takingReference && !last.empty() && m_lastDrawing >= 0 && quiet > kReferenceQuiet) {
            reference = last;
            complete = m_lastDrawing;
            break;
        }
        if (!takingReference && complete >= 0 && quiet > kSettleQuiet) {
            if (last != reference)
                result.failure = "the settled frame differs from the first run's";
            break;
        }
    }

    if (result.failure.empty()) {
        result.startupMs = double(complete) / kMillisecond;
        if (sampleIdle) {
            const auto waitUntil = [&](qint64 end) {
                while (now() < end)
                    waitFor(end - now());
            };
            waitUntil(now() + kIdleWait);
            const long ticks = cpuTicks(pid);
            const long switches = contextSwitches(pid);
            const int drawings = m_drawings;
            waitUntil(now() + kIdleSpan);
            result.idleTicks = cpuTicks(pid) - ticks;
            result.idleSwitches = contextSwitches(pid) - switches;
            result.idleDrawings = m_drawings - drawings;
        }
        result.peakKiB = statusValue("/proc/" + std::to_string(pid) + "/status", "VmHWM");
    }
    if (pid > 0) {
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
    }
    for (const qint64 end = now() + 3000 * kMillisecond; m_window && !m_destroyed && now() < end;)
        waitFor(end - now());
    return result;
}

} // namespace

int main(int argc, char *argv[])
{
    std::vector<std::string> args(argv + 1, argv + argc);
    const bool verbose = std::erase(args, std::string("--verbose")) > 0;
    std::string framesDir;
    if (const auto frames = std::find(args.begin(), args.end(), std::string("--frames"));
        frames != args.end() && frames + 1 != args.end()) {
        framesDir = *(frames + 1);
        args.erase(frames, frames + 2);
    }
    if (args.size() < 3) {
        std::fprintf(stderr,
                     "usage: %s GAME BARE_FLOOR TEXT_FLOOR [RUNS] [IDLE_RUNS] [--verbose] [--frames DIR]\n",
                     argv[0]);
        return 2;
    }
    const int runs = args.size() > 3 ? std::stoi(args[3]) : 15;
    const int idleRuns = args.size() > 4 ? std::stoi(args[4]) : 2;

    const QSize size = zarnavia::toLogicalRect(zarnavia::kGameWindow.clientRect()).size();
    Probe probe(size, verbose, framesDir);
    std::string failure;
    if (!probe.connect(failure)) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        return 1;
    }

    struct Subject
    {
        const char *name;
        std::string program;
        Pixels reference;
        std::vector<double> startupMs, peakMiB;
        long idleTicks = 0, idleSwitches = 0;
        int idleDrawings = 0;
    };
    enum { Game, BareFloor, TextFloor, SubjectCount };
    Subject subjects[SubjectCount] = {{"game", args[0], {}, {}, {}},
                                      {"bare floor", args[1], {}, {}, {}},
                                      {"text floor", args[2], {}, {}, {}}};

    // The first run of each takes its settled frame and warms the file cache; it is not counted.
    for (Subject &subject : subjects) {
        const RunResult result = probe.run(subject.program, subject.reference, false);
        if (!result.failure.empty()) {
            std::fprintf(stderr, "%s: %s\n", subject.program.c_str(), result.failure.c_str());
            return 1;
        }
    }
    // The programs take turns, and each round starts with the next one, so that none always follows the same.
    for (int round = 0; round < runs; ++round) {
        for (int turn = 0; turn < SubjectCount; ++turn) {
            Subject &subject = subjects[(round + turn) % SubjectCount];
            RunResult result;
            for (int attempt = 0; attempt < 3; ++attempt) {
                result = probe.run(subject.program, subject.reference, round < idleRuns);
                if (result.failure.empty())
                    break;
                std::fprintf(stderr, "%s: %s; running it again\n", subject.name, result.failure.c_str());
            }
            if (!result.failure.empty())
                return 1;
            if (verbose)
                std::fprintf(stderr, "%s run %d: %.2f ms, VmHWM %ld KiB, idle %ld ticks %ld switches\n",
                             subject.name, round + 1, result.startupMs, result.peakKiB, result.idleTicks,
                             result.idleSwitches);
            subject.startupMs.push_back(result.startupMs);
            subject.peakMiB.push_back(double(result.peakKiB) / 1024);
            if (result.idleTicks >= 0) {
                subject.idleTicks += result.idleTicks;
                subject.idleSwitches += result.idleSwitches;
                subject.idleDrawings += result.idleDrawings;
            }
        }
    }

    // Against the bare window the goal stays 1.3x. Against the window with text it is 1.15x, and 1.25x for
    // start-up where the programs may run on no more than two cores, leaving little to overlap with.
    using zarnavia::bench::median;
    const double startup[SubjectCount] = {median(subjects[Game].startupMs),
                                          median(subjects[BareFloor].startupMs),
                                          median(subjects[TextFloor].startupMs)};
    const double peak[SubjectCount] = {median(subjects[Game].peakMiB), median(subjects[BareFloor].peakMiB),
                                       median(subjects[TextFloor].peakMiB)};
    const double textStartupGoal = QThread::idealThreadCount() <= 2 ? 1.25 : 1.15;
    zarnavia::bench::printRatioRow("start-up to the first complete frame, ms, against the bare floor",
                                   startup[Game], startup[BareFloor], 1, 1.3);
    zarnavia::bench::printRatioRow("start-up to the first complete frame, ms, against the text floor",
                                   startup[Game], startup[TextFloor], 1, textStartupGoal);
    zarnavia::bench::printRatioRow("peak memory (VmHWM), MiB, against the bare floor", peak[Game],
                                   peak[BareFloor], 1, 1.3);
    zarnavia::bench::printRatioRow("peak memory (VmHWM), MiB, against the text floor", peak[Game],
                                   peak[TextFloor], 1, 1.15);
    const double idleSeconds = double(idleRuns * kIdleSpan) / 1e9;
    const Subject &game = subjects[Game];
    const Subject &floor = subjects[BareFloor];
    std::printf("| CPU while idle over %g s: ticks, wakeups, drawings; bare floor | %ld, %ld, %d | %ld, %ld, "
                "%d | – | "
                "zero | %s |\n",
                idleSeconds, game.idleTicks, game.idleSwitches, game.idleDrawings, floor.idleTicks,
                floor.idleSwitches, floor.idleDrawings,
                game.idleTicks == 0 && game.idleSwitches == 0 && game.idleDrawings == 0 ? "yes" : "NO");
    return 0;
}
