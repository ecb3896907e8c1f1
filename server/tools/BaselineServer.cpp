// quorvel-http-baseline: the least server the HTTP library makes, for the attack bench to
// compare with. Every POST is answered "{}" with no work; a thread per connection (up to 256)
// and long keep-alive, so the baseline measures the library and the loopback, not a queue.
#include <httplib.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    int port = 0;
    for (int i = 1; i + 1 < argc; i += 2)
        if (std::string(argv[i]) == "--port") port = std::atoi(argv[i + 1]);
    httplib::Server http;
    http.new_task_queue = [] { return new httplib::ThreadPool(256); };
    http.set_keep_alive_max_count(100000);
    http.set_tcp_nodelay(true);
    http.Post(".*", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("{}", "application/json; charset=utf-8");
    });
    const int bound = port ? (http.bind_to_port("127.0.0.1", port) ? port : -1)
                           : http.bind_to_any_port("127.0.0.1");
    if (bound <= 0) return 1;
    std::printf("listening 127.0.0.1:%d\n", bound);
    std::fflush(stdout);
    http.listen_after_bind();
    return 0;
}
