#include "platform/bridge/bridge_server.h"

#include <httplib.h>

#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/bridge/asset_policy.h"
#include "platform/bridge/request_guard.h"
#include "platform/bridge/secret_text.h"
#include "platform/threads/blocking_pool.h"

namespace quorvel {
namespace {

constexpr size_t kMaxRequestBytes = 4 * 1024 * 1024;
constexpr std::string_view kPlainText = "text/plain; charset=utf-8";

// httplib's connection queue on top of a growing pool: a connection never waits for a thread
// held by a long command or an open event stream.
class PoolTaskQueue final : public httplib::TaskQueue {
 public:
  explicit PoolTaskQueue(BlockingPoolOptions options) : pool_(std::move(options)) {}
  void enqueue(std::function<void()> job) override { pool_.submit(std::move(job)); }
  void shutdown() override { pool_.shutdown(); }

 private:
  BlockingPool pool_;
};

void answer_text(httplib::Response& res, int status, std::string_view text) {
  res.status = status;
  res.set_content(std::string(text), std::string(kPlainText));
}

void refuse(httplib::Response& res, const Refusal& refusal) { answer_text(res, refusal.status, refusal.message); }

// A body sent exactly as given: httplib compresses plain bodies on its own (ignoring q=0), never
// those of a sized content provider. `keep` holds the bytes while they are sent.
void send_sized(httplib::Response& res, const std::string& type, std::string_view body,
                std::shared_ptr<const std::string> keep) {
  res.set_content_provider(body.size(), type,
                           [body, keep](size_t offset, size_t length, httplib::DataSink& sink) {
                             return sink.write(body.data() + offset, length);
                           });
}

std::optional<std::string_view> header_of(const httplib::Request& req, const char* name) {
  const auto found = req.headers.find(name);
  if (found == req.headers.end()) return std::nullopt;
  return std::string_view(found->second);
}

RequestFacts facts_of(const httplib::Request& req) {
  RequestFacts facts;
  facts.host = header_of(req, "Host").value_or("");
  facts.origin = header_of(req, "Origin");
  facts.key_header = header_of(req, kInvokeKeyHeader.data());
  const auto cookies = req.headers.equal_range("Cookie");
  for (auto it = cookies.first; it != cookies.second; ++it) facts.cookie_headers.emplace_back(it->second);
  return facts;
}

}  // namespace

struct BridgeServer::Impl {
  Impl(CommandInvoker& invoker, std::string key, BridgeOptions options)
      : invoker(invoker), key(std::move(key)), options(std::move(options)), events(this->options.events) {}

  bool passes_guard(const httplib::Request& req, httplib::Response& res) const;
  httplib::Server::HandlerResponse route_without_body(const httplib::Request& req, httplib::Response& res);
  void handle_post(const httplib::Request& req, httplib::Response& res);
  void handle_launch(std::string_view token, httplib::Response& res);
  void serve_events(httplib::Response& res);
  void serve_asset(const httplib::Request& req, std::string_view path, httplib::Response& res) const;
  void invoke(CommandInvoker& target, std::string name, const std::string& body, httplib::Response& res);

  CommandInvoker& invoker;
  const std::string key;
  const BridgeOptions options;
  EventStreams events;
  httplib::Server server;
  std::thread listener;
  std::atomic<bool> listener_ended{false};
  int port = -1;

  std::mutex token_mutex;
  std::string launch_token;  // empty once used
  int64_t token_issued = 0;
};

bool BridgeServer::Impl::passes_guard(const httplib::Request& req, httplib::Response& res) const {
  const RequestFacts facts = facts_of(req);
  if (auto refusal = check_addressing(facts, port)) {
    refuse(res, *refusal);
    return false;
  }
  if (!presents_invoke_key(facts, key)) {
    refuse(res, missing_key_refusal());
    return false;
  }
  return true;
}

httplib::Server::HandlerResponse BridgeServer::Impl::route_without_body(const httplib::Request& req,
                                                                        httplib::Response& res) {
  using HandlerResponse = httplib::Server::HandlerResponse;
  if (req.method == "POST") return HandlerResponse::Unhandled;  // guarded once its body is read
  if (req.method != "GET") {
    answer_text(res, 405, "This request is not supported.");
    return HandlerResponse::Handled;
  }
  const std::string_view path = req.path;
  if (path.starts_with("/launch/")) {
    if (auto refusal = check_addressing(facts_of(req), port)) {
      refuse(res, *refusal);
    } else {
      handle_launch(path.substr(8), res);
    }
    return HandlerResponse::Handled;
  }
  if (!passes_guard(req, res)) return HandlerResponse::Handled;
  if (path == "/events") {
    serve_events(res);
  } else {
    serve_asset(req, path == "/" ? "/index.html" : path, res);
  }
  return HandlerResponse::Handled;
}

void BridgeServer::Impl::handle_post(const httplib::Request& req, httplib::Response& res) {
  if (!passes_guard(req, res)) return;
  const std::string_view path = req.path;
  CommandInvoker* target = nullptr;
  std::string_view name;
  if (path.starts_with("/invoke/")) {
    target = &invoker;
    name = path.substr(8);
  } else if (path.starts_with("/shell/") && options.shell_operations) {
    target = options.shell_operations;
    name = path.substr(7);
  }
  if (!target) {
    answer_text(res, 404, "Not found.");
    return;
  }
  if (!is_json_content_type(req.get_header_value("Content-Type"))) {
    answer_text(res, 403, "Commands must be sent as application/json.");
    return;
  }
  invoke(*target, std::string(name), req.body, res);
}

void BridgeServer::Impl::handle_launch(std::string_view token, httplib::Response& res) {
  bool valid = false;
  {
    std::lock_guard<std::mutex> lock(token_mutex);
    const bool fresh = options.clock->uptime_seconds() - token_issued < options.launch_token_seconds;
    valid = !launch_token.empty() && fresh && secrets_equal(token, launch_token);
    if (valid) launch_token.clear();
  }
  if (!valid) {
    answer_text(res, 401, "This launch link has expired or was already used.");
    return;
  }
  res.set_header("Set-Cookie", std::string(kInvokeKeyCookie) + "=" + key + "; Path=/; HttpOnly; SameSite=Strict");
  res.set_header("Cache-Control", "no-store");
  res.set_header("Referrer-Policy", "no-referrer");
  res.set_redirect("/", 303);
}

void BridgeServer::Impl::serve_events(httplib::Response& res) {
  auto stream = events.open();
  res.set_header("Cache-Control", "no-store");
  res.set_chunked_content_provider(
      "text/event-stream",
      [this, stream](size_t, httplib::DataSink& sink) {
        const auto chunk = events.next_chunk(*stream);
        if (!chunk) {
          sink.done();
          return true;
        }
        return sink.write(chunk->data(), chunk->size());
      },
      [this, stream](bool) { events.close(*stream); });
}

void BridgeServer::Impl::serve_asset(const httplib::Request& req, std::string_view path, httplib::Response& res) const {
  for (const EmbeddedAsset& asset : options.assets) {
    if (asset.path != path) continue;
    res.status = 200;
    const std::string type(asset.content_type);
    if (asset.encoding == AssetEncoding::Identity) {
      res.set_content(asset.body.data(), asset.body.size(), type);
    } else if (accepts_brotli(req.get_header_value("Accept-Encoding"))) {
      res.set_header("Content-Encoding", "br");
      send_sized(res, type, asset.body, nullptr);
    } else {
      auto decoded = std::make_shared<const std::string>(decoded_body(asset));
      send_sized(res, type, *decoded, decoded);
    }
    if (asset.encoding != AssetEncoding::Identity) res.set_header("Vary", "Accept-Encoding");
    res.set_header("Content-Security-Policy", content_security_policy(asset));
    res.set_header("X-Content-Type-Options", "nosniff");
    res.set_header("Referrer-Policy", "no-referrer");
    res.set_header("Cache-Control", "no-store");
    return;
  }
  answer_text(res, 404, "Not found.");
}

void BridgeServer::Impl::invoke(CommandInvoker& target, std::string name, const std::string& body,
                                httplib::Response& res) {
  nlohmann::ordered_json args = body.empty() ? nlohmann::ordered_json::object()
                                             : nlohmann::ordered_json::parse(body, nullptr, false);
  if (!args.is_object()) {
    answer_text(res, 400, "The command's arguments must be a JSON object.");
    return;
  }
  auto promise = std::make_shared<std::promise<InvokeAnswer>>();
  auto answered = promise->get_future();
  const bool known =
      target.invoke(name, std::move(args), [promise](InvokeAnswer answer) { promise->set_value(std::move(answer)); });
  promise.reset();
  if (!known) {
    answer_text(res, 404, "Command " + name + " not found");
    return;
  }
  InvokeAnswer answer;
  try {
    answer = answered.get();
  } catch (const std::future_error&) {
    answer = {false, "The command ended without an answer."};
  }
  if (answer.ok) {
    res.status = 200;
    res.set_content(answer.text, "application/json");
  } else {
    answer_text(res, 500, answer.text);
  }
}

BridgeServer::BridgeServer(CommandInvoker& invoker, std::string invoke_key, BridgeOptions options)
    : impl_(std::make_unique<Impl>(invoker, std::move(invoke_key), std::move(options))) {
  Impl& impl = *impl_;
  impl.server.new_task_queue = [&impl] {
    return new PoolTaskQueue(BlockingPoolOptions{.max_threads = impl.options.max_connection_threads,
                                                 .idle_timeout = std::chrono::seconds(10),
                                                 .on_thread_start = impl.options.on_thread_start});
  };
  impl.server.set_payload_max_length(kMaxRequestBytes);
  impl.server.set_keep_alive_max_count(1000);
  impl.server.set_tcp_nodelay(true);
  // httplib's default would set SO_REUSEPORT, which lets another process of the user bind the
  // same port and receive some of the page's connections; a fresh ephemeral port needs no option.
  impl.server.set_socket_options([](socket_t) {});
  impl.server.set_pre_routing_handler(
      [&impl](const httplib::Request& req, httplib::Response& res) { return impl.route_without_body(req, res); });
  impl.server.Post(".*", [&impl](const httplib::Request& req, httplib::Response& res) { impl.handle_post(req, res); });
  impl.server.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    answer_text(res, 500, "The request could not be handled.");
  });
}

BridgeServer::~BridgeServer() { stop(); }

bool BridgeServer::start() {
  Impl& impl = *impl_;
  impl.port = impl.server.bind_to_any_port("127.0.0.1");
  if (impl.port <= 0) return false;
  impl.listener = std::thread([&impl] {
    if (impl.options.on_thread_start) impl.options.on_thread_start();
    impl.server.listen_after_bind();
    impl.listener_ended = true;
  });
  // Until the server counts as running, a stop() would not reach its accept loop.
  while (!impl.server.is_running() && !impl.listener_ended) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return !impl.listener_ended;
}

void BridgeServer::stop() {
  Impl& impl = *impl_;
  if (!impl.listener.joinable()) return;
  impl.events.close_all();
  impl.server.stop();
  impl.listener.join();
}

int BridgeServer::port() const { return impl_->port; }

std::string BridgeServer::new_launch_url() {
  Impl& impl = *impl_;
  std::lock_guard<std::mutex> lock(impl.token_mutex);
  impl.launch_token = generate_launch_token();
  impl.token_issued = impl.options.clock->uptime_seconds();
  return "http://127.0.0.1:" + std::to_string(impl.port) + "/launch/" + impl.launch_token;
}

EventStreams& BridgeServer::events() { return impl_->events; }

}  // namespace quorvel
