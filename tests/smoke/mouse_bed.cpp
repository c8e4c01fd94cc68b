// A line's unit on the station as built: umockdev's test bed with one
// made-up USB mouse of the model under test, and a program (the station)
// started in it, whose udev and event nodes are the bed's. Commands on
// standard input feed the mouse's node as an operator's hand would, on
// demand; each is answered "ok" on standard output once done. The node
// hands all its readers one stream and keeps what nobody read (a kernel's
// gives each reader what came after it opened it): a line unplugs each unit
// and plugs in the next, which starts the next unit's node afresh.
//   move SECONDS   a hand's steady swing at 125 reports a second, in real time
//   unplug         the mouse pulled out: its node fails, udev says it went
//   plug           a mouse plugged in again
//   mouse_bed [--log FILE] -- PROGRAM [ARGS...]
// The bed ends with the program, with its status.
// The program's output goes to FILE (default: this one's standard error).
#include <errno.h>
#include <fcntl.h>
#include <linux/input.h>
#include <sys/wait.h>
#include <time.h>
#include <umockdev.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace {

// The mouse in the line's USB port: its input device, event node (a new one
// for each unit plugged in, as the kernel numbers them) and node file.
struct Mouse {
  int number = 60;
  std::string Input() const {
    return "/devices/pci0000:00/0000:00:14.0/usb1/1-5/1-5:1.0/input/input" + std::to_string(number);
  }
  std::string Event() const { return Input() + "/event" + std::to_string(number); }
  std::string Node() const { return "/dev/input/event" + std::to_string(number); }
};

// A made-up mouse of the model under test, as the kernel and udev's input
// rules describe it.
std::string MouseDescription(const Mouse& mouse) {
  return "P: " + mouse.Input() +
         "\nE: SUBSYSTEM=input\nE: ID_INPUT=1\nE: ID_INPUT_MOUSE=1\n"
         "A: name=Kestrel K2 Optical Mouse\nA: phys=usb-0000:00:14.0-5/input0\nA: uniq=\n"
         "A: id/bustype=0003\nA: id/vendor=f0a1\nA: id/product=c077\nA: id/version=0111\n\nP: " +
         mouse.Event() + "\nN: " + mouse.Node().substr(5) + "\nE: DEVNAME=" + mouse.Node() +
         "\nE: SUBSYSTEM=input\nE: ID_INPUT=1\nE: ID_INPUT_MOUSE=1\nA: dev=13:" +
         std::to_string(64 + mouse.number) + "\n";
}

// What the mouse's node answers to the evdev ioctls a reader asks as it
// opens it (libevdev's): its name and IDs, its event bits (relative X, Y and
// wheel; left, right and middle button), nothing held down, and the clock
// its events are stamped with.
std::vector<unsigned char> Answer(unsigned long request, long& result) {
  const unsigned type = _IOC_TYPE(request);
  const unsigned number = _IOC_NR(request);
  const unsigned size = _IOC_SIZE(request);
  std::vector<unsigned char> data(size, 0);
  result = static_cast<long>(size);
  if (type != 'E') {
    result = -1;
  } else if (request == EVIOCGVERSION) {
    const int version = EV_VERSION;
    std::memcpy(data.data(), &version, sizeof version);
    result = 0;
  } else if (request == EVIOCGID) {
    const input_id id{BUS_USB, 0xf0a1, 0xc077, 0x0111};
    std::memcpy(data.data(), &id, sizeof id);
    result = 0;
  } else if (number == _IOC_NR(EVIOCGNAME(0))) {
    const std::string name = "Kestrel K2 Optical Mouse";
    std::copy_n(name.begin(), std::min<std::size_t>(name.size(), size), data.begin());
    result = static_cast<long>(std::min<std::size_t>(name.size() + 1, size));
  } else if (number == _IOC_NR(EVIOCGPHYS(0))) {
    const std::string phys = "usb-0000:00:14.0-5/input0";
    std::copy_n(phys.begin(), std::min<std::size_t>(phys.size(), size), data.begin());
    result = static_cast<long>(std::min<std::size_t>(phys.size() + 1, size));
  } else if (number == _IOC_NR(EVIOCGBIT(0, 0))) {
    if (size > 0) data[0] = (1 << EV_SYN) | (1 << EV_KEY) | (1 << EV_REL);
  } else if (number == _IOC_NR(EVIOCGBIT(EV_KEY, 0))) {
    if (size > BTN_LEFT / 8) data[BTN_LEFT / 8] = 0x07;
  } else if (number == _IOC_NR(EVIOCGBIT(EV_REL, 0))) {
    if (size > 1) {
      data[0] = (1 << REL_X) | (1 << REL_Y);
      data[1] = 1 << (REL_WHEEL - 8);
    }
  } else if (request == EVIOCSCLOCKID) {
    result = 0;
  } else if (number == _IOC_NR(EVIOCGUNIQ(0)) || number == _IOC_NR(EVIOCGREP)) {
    result = -1;
  }
  // Every other bit and state: none.
  return data;
}

struct MouseIoctl {
  UMockdevIoctlBase parent;
};
struct MouseIoctlClass {
  UMockdevIoctlBaseClass parent_class;
};
G_DEFINE_TYPE(MouseIoctl, mouse_ioctl, UMOCKDEV_TYPE_IOCTL_BASE)

gboolean HandleIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client) {
  const unsigned long request = umockdev_ioctl_client_get_request(client);
  long result = 0;
  const std::vector<unsigned char> data = Answer(request, result);
  if (result < 0) {
    umockdev_ioctl_client_complete(client, -1, ENOENT);
    return TRUE;
  }
  if ((_IOC_DIR(request) & _IOC_READ) != 0 && !data.empty()) {
    UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client);
    GError* error = nullptr;
    UMockdevIoctlData* out = umockdev_ioctl_data_resolve(arg, 0, data.size(), &error);
    if (out == nullptr) {
      if (error != nullptr) g_error_free(error);
      umockdev_ioctl_client_complete(client, -1, EFAULT);
      return TRUE;
    }
    std::memcpy(out->data, data.data(), std::min<std::size_t>(data.size(), out->data_len));
  }
  umockdev_ioctl_client_complete(client, result, 0);
  return TRUE;
}

void mouse_ioctl_class_init(MouseIoctlClass* klass) {
  UMOCKDEV_IOCTL_BASE_CLASS(klass)->handle_ioctl = HandleIoctl;
}
void mouse_ioctl_init(MouseIoctl*) {}

bool Plug(UMockdevTestbed* bed, const Mouse& mouse) {
  GError* error = nullptr;
  const bool added = umockdev_testbed_add_from_string(bed, MouseDescription(mouse).c_str(), &error);
  if (!added) {
    std::fprintf(stderr, "mouse_bed: %s\n", error != nullptr ? error->message : "not added");
    if (error != nullptr) g_error_free(error);
    return false;
  }
  umockdev_testbed_uevent(bed, ("/sys" + mouse.Event()).c_str(), "add");
  UMockdevIoctlBase* handler = UMOCKDEV_IOCTL_BASE(g_object_new(mouse_ioctl_get_type(), nullptr));
  error = nullptr;
  const bool attached = umockdev_testbed_attach_ioctl(bed, mouse.Node().c_str(), handler, &error);
  g_object_unref(handler);
  if (!attached) {
    std::fprintf(stderr, "mouse_bed: ioctls: %s\n", error != nullptr ? error->message : "refused");
    if (error != nullptr) g_error_free(error);
    return false;
  }
  return true;
}

input_event Event(const timespec& at, unsigned short type, unsigned short code, int value) {
  input_event e{};
  e.input_event_sec = at.tv_sec;
  e.input_event_usec = at.tv_nsec / 1000;
  e.type = type;
  e.code = code;
  e.value = value;
  return e;
}

// A hand swinging the mouse left and right, one swing in 0.6 s, a report
// every 8 ms stamped as the kernel stamps it.
void Move(int node, double seconds) {
  const auto hand = [](double t) { return std::lround(-600.0 * std::cos(2 * M_PI * t / 0.6)); };
  const int reports = static_cast<int>(seconds * 125);
  timespec start{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  long reported = hand(0);
  for (int k = 1; k <= reports; ++k) {
    timespec due = start;
    due.tv_nsec += static_cast<long>(k) * 8'000'000L;
    due.tv_sec += due.tv_nsec / 1'000'000'000L;
    due.tv_nsec %= 1'000'000'000L;
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, nullptr);
    const long x = hand(k * 0.008);
    const std::vector<input_event> frame = {
        Event(due, EV_REL, REL_X, static_cast<int>(x - reported)),
        Event(due, EV_REL, REL_Y, k % 3 - 1), Event(due, EV_SYN, SYN_REPORT, 0)};
    reported = x;
    const auto bytes = static_cast<ssize_t>(frame.size() * sizeof(input_event));
    if (::write(node, frame.data(), static_cast<std::size_t>(bytes)) != bytes) return;
  }
}

}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  std::string log;
  while (first < argc && std::string(argv[first]) != "--") {
    if (std::string(argv[first]) == "--log" && first + 1 < argc) log = argv[++first];
    ++first;
  }
  if (first + 1 >= argc) {
    std::fprintf(stderr, "usage: mouse_bed [--log FILE] -- PROGRAM [ARGS...]\n");
    return 2;
  }
  UMockdevTestbed* bed = umockdev_testbed_new();
  Mouse mouse;
  if (!Plug(bed, mouse)) return 1;

  const pid_t child = fork();
  if (child == 0) {
    const int out =
        log.empty() ? STDERR_FILENO : ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) {
      dup2(out, STDOUT_FILENO);
      dup2(out, STDERR_FILENO);
    }
    const int nothing = ::open("/dev/null", O_RDONLY);
    if (nothing >= 0) dup2(nothing, STDIN_FILENO);
    gchar* root = umockdev_testbed_get_root_dir(bed);
    setenv("UMOCKDEV_DIR", root, 1);
    // The bed's library comes before a sanitizer's runtime (umockdev-wrapper
    // has put it there for the bed itself already).
    const char* preload = getenv("LD_PRELOAD");
    const std::string loaded = preload != nullptr ? preload : "";
    if (loaded.find("libumockdev-preload") == std::string::npos) {
      const std::string libraries =
          "libumockdev-preload.so.0" + (loaded.empty() ? std::string() : ":" + loaded);
      setenv("LD_PRELOAD", libraries.c_str(), 1);
    }
    const char* asan = getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS",
           (std::string(asan != nullptr ? asan : "") + ":verify_asan_link_order=0").c_str(), 1);
    execvp(argv[first + 1], argv + first + 1);
    std::perror("mouse_bed: exec");
    _exit(127);
  }

  // The bed goes with the program.
  std::thread([child] {
    int status = 0;
    waitpid(child, &status, 0);
    std::_Exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
  }).detach();

  // The commands on a thread of their own: the main loop below answers the
  // program's calls on the emulated node (its ioctls) meanwhile.
  std::thread([bed, &mouse] {
    std::string command;
    while (std::cin >> command) {
      if (command == "move") {
        double seconds = 0;
        std::cin >> seconds;
        const int node = umockdev_testbed_get_dev_fd(bed, mouse.Node().c_str());
        if (node >= 0) Move(node, seconds);
      } else if (command == "unplug") {
        umockdev_testbed_uevent(bed, ("/sys" + mouse.Event()).c_str(), "remove");
        umockdev_testbed_remove_device(bed, ("/sys" + mouse.Event()).c_str());
        umockdev_testbed_remove_device(bed, ("/sys" + mouse.Input()).c_str());
      } else if (command == "plug") {
        ++mouse.number;
        Plug(bed, mouse);
      }
      std::cout << "ok" << std::endl;
    }
  }).detach();
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  g_main_loop_run(loop);
  return 0;
}
