"""A small scripted FTP server for the tests: one login, a few files and directories, passive and active data
connections, and listings in the style of a Unix, a Windows or an EPLF server."""
import socket
import socketserver
import threading

LISTINGS = {
    "unix": (b"total 3\r\n"
             b"drwxr-xr-x   2 root  wheel   512 Jan  5 12:30 pub\r\n"
             b"-rw-r--r--   1 root  wheel  2048 Mar 15  2019 notes <b>.txt\r\n"
             b"lrwxrwxrwx   1 root  wheel     7 Mar 15  2019 bin -> usr/bin\r\n"),
    "windows": (b"pub    <DIR>  Jan  5 2020  12:30\r\n"
                b"data.bin  1234 Mar 15 2019  11:00\r\n"),
    "eplf": b"+i8388621.29609,m824255902,/,\tpub\r\n+i8388621.44468,m839956783,r,s10376,\tREADME\r\n",
    "vms": b"DATA.DIR;1 1/3 5-JAN-2020 12:00:00.00\r\nFILE.TXT;3 12/14 5-JAN-2020 12:00:00.00\r\n",
}
# Without the "total" line, which is dropped whatever the server.
LISTINGS["guessed"] = LISTINGS["msdos"] = LISTINGS["unix"].split(b"\r\n", 1)[1]
SYSTEMS = {"unix": "UNIX Type: L8", "windows": "MS Windows", "eplf": "UNIX Type: L8", "vms": "VMS V5.5",
           "guessed": "Some system", "msdos": "MSDOS"}
# What a VMS server takes: a device and a directory one at a time, not together.
VMS_DIRECTORIES = {"disk:", "[.dir]", "[.dir1.dir2]", "disk:[000000]"}


class Handler(socketserver.StreamRequestHandler):
    def reply(self, text):
        self.wfile.write(text.encode() + b"\r\n")

    def handle(self):
        server = self.server
        self.data_target = None
        self.listener = None
        self.reply("220-Welcome to the test server")
        if server.long_banner:
            self.reply("220-" + "x" * 600 + " end of a long line")
        self.reply("220 test FTP server ready.")
        user = None
        for raw in self.rfile:
            line = raw.decode("latin-1").rstrip("\r\n")
            server.commands.append(line)
            word, _, argument = line.partition(" ")
            word = word.upper()
            if word == server.hang_up_on:
                return
            if word == server.stall_on:
                # Says nothing more, and keeps the connection open until the client gives up.
                self.rfile.read()
                return
            if word == "USER":
                user = argument
                self.reply("331 Password please.")
            elif word == "PASS":
                if server.password is not None and (user != server.user or argument != server.password):
                    self.reply("530 Login incorrect.")
                else:
                    self.reply("230 Logged in.")
            elif word == "SYST":
                self.reply("215 " + SYSTEMS[server.style])
            elif word == "PWD":
                self.reply('257 "/" is the current directory')
            elif word == "TYPE":
                self.reply("200 Type set.")
            elif word == "EPSV":
                if server.no_epsv:
                    self.reply("500 No EPSV.")
                    continue
                self.open_listener()
                self.reply("229 Entering Extended Passive Mode (|||%d|)" % self.listener.getsockname()[1])
            elif word == "PASV":
                self.open_listener()
                port = self.listener.getsockname()[1]
                self.reply("227 Entering Passive Mode (%s,%d,%d)" % (server.pasv_host, port >> 8, port & 255))
            elif word == "PORT":
                numbers = [int(n) for n in argument.split(",")]
                self.data_target = (".".join(map(str, numbers[:4])), numbers[4] * 256 + numbers[5])
                self.reply("200 PORT ok.")
            elif word == "SIZE":
                body = server.files.get(argument)
                self.reply("213 %d" % len(body) if body is not None else "550 No such file.")
            elif word == "RETR":
                body = server.files.get(argument)
                if body is None:
                    self.reply("550 Not a plain file.")
                    continue
                if argument in server.quick:
                    # The whole exchange at once: both replies reach the client in one packet.
                    self.send_data(body)
                    self.wfile.write(b"150 Opening data connection.\r\n226 Transfer complete.\r\n")
                    continue
                self.reply("150 Opening data connection.")
                if server.no_active_data and self.data_target:
                    # Never connects back, and says nothing more.
                    self.rfile.read()
                    return
                if server.data_stalls:
                    # Opens the data connection and neither sends nor closes it.
                    connection = self.accept_data()
                    self.rfile.read()
                    connection.close()
                    return
                if argument in server.broken:
                    self.send_data(body[: len(body) // 2])
                    self.reply("426 Connection closed; transfer aborted.")
                else:
                    self.send_data(body)
                    self.reply("226 Transfer complete.")
            elif word == "CWD":
                if (argument.rstrip("/") or "/") in server.directories:
                    self.reply("250-Directory notice")
                    self.reply("250 CWD ok.")
                else:
                    self.reply("550 No such directory.")
            elif word in ("LIST", "NLST"):
                self.reply("150 Here comes the listing.")
                self.send_data(LISTINGS[server.style])
                self.reply("226 Done.")
            elif word == "QUIT":
                self.reply("221 Bye.")
                return
            else:
                self.reply("502 Not implemented.")

    def open_listener(self):
        if self.server.dead_data_port:
            # Names a port that nothing listens on.
            self.listener = socket.socket()
            self.listener.bind(("127.0.0.1", 0))
            return
        self.listener = socket.socket()
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(1)

    def accept_data(self):
        if self.listener is not None:
            connection, _ = self.listener.accept()
            self.listener.close()
            self.listener = None
            return connection
        if self.server.intruder:
            # Someone else reaches the client's data port first, from another address.
            with socket.create_connection(self.data_target, source_address=("127.0.0.2", 0)) as forged:
                forged.sendall(b"forged data\n")
        return socket.create_connection(self.data_target)

    def send_data(self, body):
        connection = self.accept_data()
        connection.sendall(body)
        connection.close()


def serve(style="unix", user=None, password=None, no_epsv=False, pasv_host="127,0,0,1", stall_on=None,
          hang_up_on=None, data_stalls=False, dead_data_port=False, long_banner=False, no_active_data=False,
          intruder=False):
    """The server on a free port. It stops answering at the command `stall_on`, closes the connection at
    `hang_up_on`, with `data_stalls` opens the data connection of a retrieval and sends nothing on it, and with
    `dead_data_port` names a data port that nobody listens on. `long_banner` adds a greeting line of 600 characters
    and more; with `no_active_data` it never connects to the client's data port, and with `intruder` another address
    connects there first."""
    server = socketserver.ThreadingTCPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    server.style, server.user, server.password = style, user, password
    server.no_epsv, server.pasv_host = no_epsv, pasv_host
    server.stall_on, server.hang_up_on, server.data_stalls = stall_on, hang_up_on, data_stalls
    server.dead_data_port = dead_data_port
    server.long_banner, server.no_active_data, server.intruder = long_banner, no_active_data, intruder
    server.commands = []
    server.files = {"/pub/hello.txt": b"Hello over FTP\n", "/pub/data.bin": bytes(range(256)) * 8,
                    "/pub/cut.txt": b"line\n" * 4000, "/pub/quick.txt": b"At once\n",
                    "/pub/db.wsrc": b'(:source :version 3 :ip-name "h" :tcp-port 210 :database-name "x.src" :maintainer "me <m>"'
                                    b' :odd (a b) :description "A \\"quoted\\" text")'}
    server.broken = {"/pub/cut.txt"}
    server.quick = {"/pub/quick.txt"}
    server.directories = {"/", "/pub"}
    if style == "vms":
        server.files["file.txt"] = b"On VMS\n"
        server.directories = VMS_DIRECTORIES
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server
