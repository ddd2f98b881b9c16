// Writes a zip as the tests need one: each entry's name as given bytes or
// as UTF-8, with the UTF-8 flag or without it, stored or deflated, as
// learning platforms' and Windows' zip tools write them.
"use strict";
const zlib = require("node:zlib");

// The zip's CRC-32, by its table: Debian 12's node (18) has no zlib.crc32.
const kCrcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = kCrcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

// entries: [{name: string or Buffer, data: string or Buffer, utf8Flag, deflate}]
function makeZip(entries) {
  const locals = [];
  const centrals = [];
  let offset = 0;
  for (const entry of entries) {
    const name = Buffer.isBuffer(entry.name) ? entry.name : Buffer.from(entry.name, "utf8");
    const data = Buffer.isBuffer(entry.data) ? entry.data : Buffer.from(entry.data ?? "", "utf8");
    const stored = entry.deflate ? zlib.deflateRawSync(data) : data;
    const flags = entry.utf8Flag ? 0x800 : 0;
    const method = entry.deflate ? 8 : 0;
    const crc = crc32(data);
    const header = Buffer.alloc(30);
    header.writeUInt32LE(0x04034b50, 0);
    header.writeUInt16LE(20, 4);
    header.writeUInt16LE(flags, 6);
    header.writeUInt16LE(method, 8);
    header.writeUInt32LE(crc, 14);
    header.writeUInt32LE(stored.length, 18);
    header.writeUInt32LE(data.length, 22);
    header.writeUInt16LE(name.length, 26);
    const central = Buffer.alloc(46);
    central.writeUInt32LE(0x02014b50, 0);
    central.writeUInt16LE(20, 4);
    central.writeUInt16LE(20, 6);
    central.writeUInt16LE(flags, 8);
    central.writeUInt16LE(method, 10);
    central.writeUInt32LE(crc, 16);
    central.writeUInt32LE(stored.length, 20);
    central.writeUInt32LE(data.length, 24);
    central.writeUInt16LE(name.length, 28);
    central.writeUInt32LE(offset, 42);
    locals.push(header, name, stored);
    centrals.push(central, name);
    offset += header.length + name.length + stored.length;
  }
  const directory = Buffer.concat(centrals);
  const end = Buffer.alloc(22);
  end.writeUInt32LE(0x06054b50, 0);
  end.writeUInt16LE(entries.length, 8);
  end.writeUInt16LE(entries.length, 10);
  end.writeUInt32LE(directory.length, 12);
  end.writeUInt32LE(offset, 16);
  return Buffer.concat([...locals, directory, end]);
}

// The entries of a zip that the page wrote: {name: UTF-8 text, data: Buffer}.
function readZip(bytes) {
  const entries = [];
  let at = bytes.length - 22;
  while (bytes.readUInt32LE(at) !== 0x06054b50) --at;
  const count = bytes.readUInt16LE(at + 10);
  let central = bytes.readUInt32LE(at + 16);
  for (let k = 0; k < count; ++k) {
    const flags = bytes.readUInt16LE(central + 8);
    const method = bytes.readUInt16LE(central + 10);
    const size = bytes.readUInt32LE(central + 20);
    const nameLength = bytes.readUInt16LE(central + 28);
    const skip = nameLength + bytes.readUInt16LE(central + 30) + bytes.readUInt16LE(central + 32);
    const local = bytes.readUInt32LE(central + 42);
    const name = bytes.subarray(central + 46, central + 46 + nameLength);
    const begin = local + 30 + bytes.readUInt16LE(local + 26) + bytes.readUInt16LE(local + 28);
    const stored = bytes.subarray(begin, begin + size);
    entries.push({ name: name.toString("utf8"), utf8Flag: (flags & 0x800) !== 0,
      data: method === 8 ? zlib.inflateRawSync(stored) : Buffer.from(stored) });
    central += 46 + skip;
  }
  return entries;
}

module.exports = { makeZip, readZip };
