#include "platform/bridge/bridge_server.h"

#include <httplib.h>

#include <sys/socket.h>

#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

#include <nlohmann/json.hpp>

#include <strings.h>

#include "platform/bridge/asset_policy.h"
#include "platform/bridge/body_framing.h"
#include "platform/bridge/head_waiter.h"
#include "platform/bridge/request_guard.h"
#include "platform/bridge/secret_text.h"
#include "platform/bridge/socket_stream.h"
#include "platform/json/bounded_json.h"
#include "platform/threads/blocking_pool.h"

namespace quorvel {
namespace {

constexpr size_t kMaxRequestBytes = 4 * 1024 * 1024;
constexpr std::string_view kPlainText = "text/plain; charset=utf-8";
constexpr std::string_view kJsonText = "application/json; charset=utf-8";

constexpr auto kHeadDeadline = std::chrono::seconds(3);
// A command's arguments are small; a body that takes longer than this to come is not worth waiting for.
constexpr auto kBodyDeadline = std::chrono::seconds(10);
constexpr auto kKeepAliveIdle = std::chrono::seconds(5);
constexpr auto kReadWriteTimeout = std::chrono::seconds(5);
constexpr int kRequestsPerConnection = 1000;

// Set while a worker serves a request that must end its connection (a refusal, a body left unread).
thread_local bool close_after_answer = false;
// The stream the worker serves, and the framing of a body to await before the request is served.
thread_local SocketStream* current_stream = nullptr;
thread_local std::optional<BodyFraming> awaited_body;

// httplib with its per-connection loop replaced: an accepted socket goes to the head waiter at
// once, and a worker is taken only for a request whose head has arrived whole.
class GatedServer final : public httplib::Server {
 public:
  std::function<void(int socket)> on_accepted;

  // Serves the one request whose head `stream` starts with; `closed` is set when the client asked
  // to close the connection.
  void serve_request(SocketStream& stream, bool last, bool& closed) {
    process_request(stream, last, closed, nullptr);
  }

  // httplib listens with a backlog of 5: a burst of connections from anyone would push the
  // page's connection into the kernel's one-second retry. Listening again widens it.
  void widen_backlog() { ::listen(svr_sock_, SOMAXCONN); }

 private:
  bool process_and_close_socket(socket_t socket) override {
    on_accepted(socket);
    return true;
  }
};

// The accept loop's queue: handing a socket to the head waiter never blocks, so it runs inline.
class InlineTaskQueue final : public httplib::TaskQueue {
 public:
  void enqueue(std::function<void()> job) override { job(); }
  void shutdown() override {}
};

void answer_text(httplib::Response& res, int status, std::string_view text) {
  res.status = status;
  res.set_content(std::string(text), std::string(kPlainText));
}

// A refused request's body is never read, so its connection ends with the answer.
void refuse(httplib::Response& res, int status, std::string_view message) {
  answer_text(res, status, message);
  res.set_header("Connection", "close");
  close_after_answer = true;
}

void refuse(httplib::Response& res, const Refusal& refusal) { refuse(res, refusal.status, refusal.message); }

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
  facts.repeats_host_or_origin = req.headers.count("Host") > 1 || req.headers.count("Origin") > 1;
  const auto cookies = req.headers.equal_range("Cookie");
  for (auto it = cookies.first; it != cookies.second; ++it) facts.cookie_headers.emplace_back(it->second);
  return facts;
}

// A body that has not arrived whole is awaited by the head waiter, not by a worker: the request
// passed its checks and is served again, from the start, once the body is there. Framed as httplib
// reads it (chunked first); a length over the cap is refused unread.
std::optional<BodyFraming> body_still_coming(const httplib::Request& req) {
  BodyFraming framing;
  framing.chunked = strcasecmp(req.get_header_value("Transfer-Encoding").c_str(), "chunked") == 0;
  if (!framing.chunked) {
    framing.length = req.get_header_value<uint64_t>("Content-Length");
    if (framing.length == 0 || framing.length > kMaxRequestBytes) return std::nullopt;
  }
  if (!current_stream || body_arrival(framing, current_stream->unread(), kMaxRequestBytes) != BodyArrival::partial) {
    return std::nullopt;
  }
  return framing;
}

// The sentence for a body that is not an arguments object within the bounds of the reader.
std::string_view arguments_refusal(const JsonReading& reading) {
  if (reading.value) return "The command's arguments must be a JSON object.";
  switch (reading.fault) {
    case JsonFault::too_deep:
      return "The command's arguments are nested too deeply.";
    case JsonFault::too_many_members:
      return "The command's arguments have too many members.";
    case JsonFault::repeated_key:
      return "The command's arguments name a key twice.";
    case JsonFault::malformed:
      break;
  }
  return "The command's arguments are not valid JSON.";
}

}  // namespace

struct BridgeServer::Impl {
  Impl(CommandInvoker& invoker, std::string key, BridgeOptions options)
      : invoker(invoker),
        key(std::move(key)),
        options(std::move(options)),
        events(this->options.events),
        workers(BlockingPoolOptions{.max_threads = this->options.max_connection_threads,
                                    .idle_timeout = std::chrono::seconds(10),
                                    .on_thread_start = this->options.on_thread_start}),
        heads(HeadWaiterOptions{}, [this](WaitingConnection connection) { hand_to_worker(std::move(connection)); }) {}

  bool passes_guard(const httplib::Request& req, httplib::Response& res) const;
  httplib::Server::HandlerResponse route_without_body(const httplib::Request& req, httplib::Response& res);
  void handle_post(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& read_body);
  void handle_launch(std::string_view token, bool panel, httplib::Response& res);
  void serve_events(httplib::Response& res);
  CommandInvoker* target_of(std::string_view path, std::string_view& name) const;
  void serve_asset(const httplib::Request& req, std::string_view path, httplib::Response& res) const;
  void invoke(CommandInvoker& target, std::string name, const std::string& body, httplib::Response& res);
  void hand_to_worker(WaitingConnection connection);
  void serve(WaitingConnection& connection);

  CommandInvoker& invoker;
  const std::string key;
  const BridgeOptions options;
  EventStreams events;
  BlockingPool workers;
  HeadWaiter heads;
  GatedServer server;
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

// Every check that needs no body runs here, before httplib reads any of it.
httplib::Server::HandlerResponse BridgeServer::Impl::route_without_body(const httplib::Request& req,
                                                                        httplib::Response& res) {
  using HandlerResponse = httplib::Server::HandlerResponse;
  const std::string_view path = req.path;
  if (req.method == "POST") {
    if (!passes_guard(req, res)) return HandlerResponse::Handled;
    std::string_view name;
    if (!target_of(path, name)) {
      refuse(res, 404, "Not found.");
      return HandlerResponse::Handled;
    }
    if (!is_json_content_type(req.get_header_value("Content-Type"))) {
      refuse(res, 403, "Commands must be sent as application/json.");
      return HandlerResponse::Handled;
    }
    if ((awaited_body = body_still_coming(req))) {
      current_stream->mute();  // the answer comes when the request is served again
      return HandlerResponse::Handled;
    }
    return HandlerResponse::Unhandled;
  }
  if (req.method != "GET") {
    refuse(res, 405, "This request is not supported.");
    return HandlerResponse::Handled;
  }
  if (path.starts_with("/launch/")) {
    if (auto refusal = check_addressing(facts_of(req), port)) {
      refuse(res, *refusal);
    } else {
      handle_launch(path.substr(8), req.has_param("panel"), res);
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

// Commands go to the dispatcher, shell operations (when the shell offers them) to the shell.
CommandInvoker* BridgeServer::Impl::target_of(std::string_view path, std::string_view& name) const {
  if (path.starts_with("/invoke/")) {
    name = path.substr(8);
    return &invoker;
  }
  if (path.starts_with("/shell/") && options.shell_operations) {
    name = path.substr(7);
    return options.shell_operations;
  }
  return nullptr;
}

// Reads the body itself so that a chunked body meets the same cap as one with a Content-Length.
void BridgeServer::Impl::handle_post(const httplib::Request& req, httplib::Response& res,
                                     const httplib::ContentReader& read_body) {
  std::string body;
  bool too_large = false;
  const bool read = read_body([&](const char* data, size_t length) {
    too_large = body.size() + length > kMaxRequestBytes;
    if (!too_large) body.append(data, length);
    return !too_large;
  });
  if (too_large || res.status == 413) {
    refuse(res, 413, "The request is too large.");
    return;
  }
  if (!read) {
    refuse(res, 400, "The request could not be read.");
    return;
  }
  std::string_view name;
  CommandInvoker* target = target_of(req.path, name);  // checked before the body was read
  invoke(*target, std::string(name), body, res);
}

void BridgeServer::Impl::handle_launch(std::string_view token, bool panel, httplib::Response& res) {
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
  res.set_redirect(panel ? "/?panel" : "/", 303);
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
  JsonReading reading = body.empty() ? JsonReading{nlohmann::ordered_json::object()}
                                     : read_bounded_json(body, RepeatedKeys::refused);
  if (!reading.value || !reading.value->is_object()) {
    answer_text(res, 400, arguments_refusal(reading));
    return;
  }
  nlohmann::ordered_json args = std::move(*reading.value);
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
    // httplib would compress an answer typed exactly "application/json", with brotli at its slowest
    // setting (a second for a long list), for loopback where it saves nothing. A content provider
    // would not be compressed, but a stopping server cuts it short, and the answer of a command
    // that restarts the program is sent while the server stops.
    res.set_content(answer.text, std::string(kJsonText));
  } else {
    answer_text(res, answer.bad_arguments ? 400 : 500, answer.text);
  }
}

void BridgeServer::Impl::hand_to_worker(WaitingConnection connection) {
  auto held = std::make_shared<WaitingConnection>(std::move(connection));
  // A job dropped at shutdown takes the connection with it, which closes the socket.
  workers.submit([this, held] { serve(*held); });
}

void BridgeServer::Impl::serve(WaitingConnection& connection) {
  SocketStream stream(connection.socket.get(), std::move(connection.received), kReadWriteTimeout);
  const bool last = ++connection.requests_served >= kRequestsPerConnection;
  bool closed = false;
  close_after_answer = false;
  current_stream = &stream;
  awaited_body.reset();
  server.serve_request(stream, last, closed);
  current_stream = nullptr;
  if (!server.is_running()) return;
  if (awaited_body) {
    --connection.requests_served;  // served again once whole
    connection.received = stream.take_whole();
    connection.body = std::exchange(awaited_body, std::nullopt);
    heads.add(std::move(connection), kBodyDeadline);
    return;
  }
  if (closed || last || close_after_answer) return;
  connection.received = stream.take_unread();
  heads.add(std::move(connection), kKeepAliveIdle + kHeadDeadline);
}

BridgeServer::BridgeServer(CommandInvoker& invoker, std::string invoke_key, BridgeOptions options)
    : impl_(std::make_unique<Impl>(invoker, std::move(invoke_key), std::move(options))) {
  Impl& impl = *impl_;
  impl.server.new_task_queue = [] { return new InlineTaskQueue; };
  impl.server.on_accepted = [&impl](int socket) {
    impl.heads.add(WaitingConnection{UniqueFd(socket), "", 0}, kHeadDeadline);
  };
  impl.server.set_payload_max_length(kMaxRequestBytes);
  impl.server.set_keep_alive_max_count(kRequestsPerConnection);
  impl.server.set_read_timeout(kReadWriteTimeout);
  impl.server.set_write_timeout(kReadWriteTimeout);
  impl.server.set_tcp_nodelay(true);
  // httplib's default would set SO_REUSEPORT, which lets another process of the user bind the
  // same port and receive some of the page's connections; a fresh ephemeral port needs no option.
  impl.server.set_socket_options([](socket_t) {});
  impl.server.set_pre_routing_handler(
      [&impl](const httplib::Request& req, httplib::Response& res) { return impl.route_without_body(req, res); });
  impl.server.Post(".*", [&impl](const httplib::Request& req, httplib::Response& res,
                                 const httplib::ContentReader& read_body) { impl.handle_post(req, res, read_body); });
  impl.server.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    answer_text(res, 500, "The request could not be handled.");
  });
}

BridgeServer::~BridgeServer() { stop(); }

bool BridgeServer::start() {
  Impl& impl = *impl_;
  impl.port = impl.server.bind_to_any_port("127.0.0.1");
  if (impl.port <= 0) return false;
  impl.server.widen_backlog();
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
  impl.heads.stop();
  impl.workers.shutdown();
}

int BridgeServer::port() const { return impl_->port; }

std::string BridgeServer::new_launch_url(bool panel) {
  Impl& impl = *impl_;
  std::lock_guard<std::mutex> lock(impl.token_mutex);
  impl.launch_token = generate_launch_token();
  impl.token_issued = impl.options.clock->uptime_seconds();
  return "http://127.0.0.1:" + std::to_string(impl.port) + "/launch/" + impl.launch_token + (panel ? "?panel" : "");
}

EventStreams& BridgeServer::events() { return impl_->events; }

}  // namespace quorvel
