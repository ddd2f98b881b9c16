// Loads the zip library (pelmora-zip.js) by a script tag the first time it
// is needed; a page opened from disk can load a script, not fetch one.
let loading = null;

export function zipLibrary() {
  if (!loading) {
    loading = new Promise((resolve, reject) => {
      const script = document.createElement("script");
      script.src = "pelmora-zip.js";
      script.onload = () => resolve(self.pelmoraZip);
      script.onerror = () => {
        loading = null;
        reject(new Error("pelmora-zip.js を読み込めませんでした"));
      };
      document.head.append(script);
    });
  }
  return loading;
}
