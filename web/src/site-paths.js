// A path in the page's address, as `?assignment=exercises/sum.toml`: only a
// relative path to a file under the page's folder is taken. An encoded
// slash, backslash or dot is refused anywhere: a static server decodes it
// once more, to a path that may leave the site.

/**
 * The file's URL, or null when the path is not one the page takes.
 * @param {string} text the path as the address gives it
 * @param {string} pageAddress the page's own address
 */
export function sitePathUrl(text, pageAddress) {
  if (text === "" || /^[a-z][a-z0-9+.-]*:/i.test(text) || text.startsWith("/") || text.includes("\\")
    || text.split("/").includes("..") || /%(2f|5c|2e)/i.test(text)) return null;
  const folder = new URL(".", pageAddress);
  const url = new URL(text, folder);
  if (url.origin !== folder.origin || !url.pathname.startsWith(folder.pathname)) return null;
  if (url.pathname === folder.pathname) return null;
  return url;
}

/**
 * The file's name as the address spells it, decoded where it is a valid escape.
 * @param {URL} url
 */
export function siteFileName(url) {
  const encoded = url.pathname.slice(url.pathname.lastIndexOf("/") + 1);
  try {
    return decodeURIComponent(encoded);
  } catch {
    return encoded;
  }
}
