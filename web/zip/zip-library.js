// The zip library of the class page, bundled apart from its script and
// loaded only when the teacher reads a zip or downloads one: fflate (MIT, its
// licence in fflate-LICENSE.txt beside this script), of which the page needs
// the raw deflate's two directions and the zip writer.
import { inflateSync, zipSync, strToU8 } from "fflate";

self.pelmoraZip = { inflateSync, zipSync, strToU8 };
