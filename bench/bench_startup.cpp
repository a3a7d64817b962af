// Time from starting talven3 to its first window on the screen, against a
// minimal Qt window program started the same way in the same run. Both run on
// a private Xvfb; the benchmark watches the root window for the first top-level
// window being mapped, then reads a row of its pixels until the program has
// painted it. talven3 starts in an empty directory, with the person's own
// persona already in place (the first start, which copies it, is not timed).
//
//   bench_startup [another talven3 to time instead of the one built here]
//
// Built again with TALVEN_MINIMAL_WINDOW, this file is the minimal program:
// an empty window (1), the yardstick, or one that shows a line of text (2),
// which tells how much of talven3's time any window with text pays for fonts.

#ifdef TALVEN_MINIMAL_WINDOW

#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
#if TALVEN_MINIMAL_WINDOW == 2
  QLabel window(QStringLiteral("Привет, это TALVEN"));
#else
  QWidget window;
#endif
  window.setWindowTitle(QStringLiteral("minimal"));
  window.resize(494, 353);  // talven3's main window
  window.show();
  return app.exec();
}

#else

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#ifdef TALVEN_HAVE_XCB
#include <poll.h>
#include <xcb/xcb.h>

#include <cstdlib>
#endif

namespace {

constexpr int kRuns = 21;
constexpr qint64 kGiveUpMs = 20000;

struct Figures {
  std::vector<double> mapped, painted;
};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

double minimum(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }

#ifdef TALVEN_HAVE_XCB

class Screen {
 public:
  explicit Screen(const QByteArray& display) {
    c_ = xcb_connect(display.constData(), nullptr);
    if (xcb_connection_has_error(c_)) return;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c_);
  }
  ~Screen() { xcb_disconnect(c_); }
  bool ok() const { return !xcb_connection_has_error(c_); }

  // Drops what earlier runs left.
  void drain() {
    while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) std::free(e);
  }

  // The next top-level window mapped, waiting at most `ms`.
  std::optional<xcb_window_t> mapped(int ms) {
    pollfd fd{xcb_get_file_descriptor(c_), POLLIN, 0};
    for (;;) {
      while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
        std::optional<xcb_window_t> found;
        if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY) {
          auto* map = reinterpret_cast<xcb_map_notify_event_t*>(e);
          if (map->event == root_ && !map->override_redirect) found = map->window;
        }
        std::free(e);
        if (found) return found;
      }
      if (poll(&fd, 1, ms) <= 0) return std::nullopt;
    }
  }

  // Whether the middle row of the window holds anything but the black of the
  // root window, which is what an unpainted window shows.
  bool painted(xcb_window_t w) {
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, w), nullptr);
    if (!g) return false;
    const uint16_t width = g->width, height = g->height;
    std::free(g);
    xcb_get_image_reply_t* image = xcb_get_image_reply(
        c_, xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, w, 0, int16_t(height / 2), width, 1, ~0u), nullptr);
    if (!image) return false;
    const uint8_t* data = xcb_get_image_data(image);
    const int length = xcb_get_image_data_length(image);
    bool any = false;
    for (int i = 0; i < length && !any; ++i) any = data[i] != 0 && i % 4 != 3;
    std::free(image);
    return any;
  }

 private:
  xcb_connection_t* c_ = nullptr;
  xcb_window_t root_ = 0;
};

// One start of `program` in `dir`: milliseconds to the window mapped and painted.
bool time_start(Screen& screen, const QString& program, const QString& dir, const QProcessEnvironment& env,
                Figures* figures) {
  screen.drain();
  QProcess p;
  p.setProgram(program);
  p.setWorkingDirectory(dir);
  p.setProcessEnvironment(env);
  p.setStandardOutputFile(QProcess::nullDevice());
  p.setStandardErrorFile(QProcess::nullDevice());
  QElapsedTimer t;
  t.start();
  p.start();
  std::optional<xcb_window_t> window;
  double mapped = -1, painted = -1;
  while (t.elapsed() < kGiveUpMs) {
    if (!window) {
      window = screen.mapped(50);
      if (window) mapped = t.nsecsElapsed() / 1e6;
    } else if (screen.painted(*window)) {
      painted = t.nsecsElapsed() / 1e6;
      break;
    } else {
      QThread::usleep(250);
    }
    if (p.waitForFinished(0)) break;  // ended without a window
  }
  p.terminate();
  if (!p.waitForFinished(5000)) {
    p.kill();
    p.waitForFinished(5000);
  }
  if (painted < 0) return false;
  if (figures) {
    figures->mapped.push_back(mapped);
    figures->painted.push_back(painted);
  }
  return true;
}

#endif

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
#if !defined(TALVEN_HAVE_XCB) || !defined(TALVEN_STARTUP_PROGRAM) || !defined(TALVEN_MINIMAL_PROGRAM) || \
    !defined(TALVEN_MINIMAL_TEXT_PROGRAM)
  std::printf("start-up: not measured (built without libxcb or without the minimal window program)\n");
  return 0;
#else
  // Another build of talven3 may be named on the command line, to try a change.
  const QString talven = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(TALVEN_STARTUP_PROGRAM);
  struct Contender {
    const char* label;
    QString program;
    Figures figures;
  };
  std::vector<Contender> contenders{{"minimal Qt window", QStringLiteral(TALVEN_MINIMAL_PROGRAM), {}},
                                    {"minimal, with text", QStringLiteral(TALVEN_MINIMAL_TEXT_PROGRAM), {}},
                                    {"talven3", talven, {}}};
  if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()) {
    std::printf("start-up: not measured (Xvfb is missing; scripts/setup.sh installs it)\n");
    return 0;
  }
  for (const Contender& c : contenders) {
    if (!QFileInfo(c.program).isExecutable()) {
      std::printf("start-up: not measured (%s is not built)\n", qPrintable(c.program));
      return 1;
    }
  }

  // -displayfd picks a free display and writes its number to our pipe.
  QProcess xvfb;
  xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                      QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-br"),
                                      QStringLiteral("-nolisten"), QStringLiteral("tcp")});
  QByteArray number;
  while (!number.contains('\n') && xvfb.waitForReadyRead(10000)) number += xvfb.readAllStandardOutput();
  const QByteArray display = ':' + number.trimmed();
  if (number.trimmed().isEmpty()) {
    std::printf("start-up: not measured (Xvfb did not start)\n");
    return 1;
  }
  int status = 0;
  {
    Screen screen(display);
    if (!screen.ok()) {
      std::printf("start-up: not measured (cannot connect to Xvfb on %s)\n", display.constData());
      status = 1;
    } else {
      QTemporaryDir home, empty;
      QProcessEnvironment env;
      env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
      env.insert(QStringLiteral("HOME"), home.path());
      env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
      env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));

      // Warm-up: the file cache, and talven3's first start that makes the person's own persona.
      const QString own = home.path() + QStringLiteral("/.local/share/talven3/Person");
      const QString no_window = QStringLiteral("%1 showed no painted window within %2 ms");
      QString trouble;
      for (const Contender& c : contenders) {
        if (trouble.isEmpty() && !time_start(screen, c.program, empty.path(), env, nullptr))
          trouble = no_window.arg(QString::fromLatin1(c.label)).arg(kGiveUpMs);
      }
      if (trouble.isEmpty() && !QFileInfo(own).isDir())
        trouble = QStringLiteral("talven3 made no persona in %1").arg(own);
      // Alternating, so that a slow spell of the machine hits all alike.
      for (int run = 0; trouble.isEmpty() && run < kRuns; ++run) {
        for (Contender& c : contenders) {
          if (trouble.isEmpty() && !time_start(screen, c.program, empty.path(), env, &c.figures))
            trouble = no_window.arg(QString::fromLatin1(c.label)).arg(kGiveUpMs);
        }
      }
      if (!trouble.isEmpty()) {
        std::printf("start-up: not measured (%s)\n", qPrintable(trouble));
        status = 1;
      } else {
        std::printf("start to first shown window, %d runs each, alternating, on Xvfb (ms):\n", kRuns);
        for (const Contender& c : contenders) {
          std::printf("  %-20s mapped median %7.1f min %7.1f   painted median %7.1f min %7.1f\n", c.label,
                      median(c.figures.mapped), minimum(c.figures.mapped), median(c.figures.painted),
                      minimum(c.figures.painted));
        }
        const double talven_ms = median(contenders[2].figures.painted);
        std::printf("ratio talven3 / minimal Qt window, painted medians: %.2f (goal at most 1.5)\n",
                    talven_ms / median(contenders[0].figures.painted));
        std::printf("ratio talven3 / minimal with text:                 %.2f (goal: unchanged, about 1.35)\n",
                    talven_ms / median(contenders[1].figures.painted));
      }
    }
  }
  xvfb.terminate();
  xvfb.waitForFinished(5000);
  return status;
#endif
}

#endif
